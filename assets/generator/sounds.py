#!/usr/bin/env python3
"""Makes the pack's sounds from the entries of PACK/index.json (written by plumora_assetgen).

Voices are spoken by flite (sounds_voice.py), the baby's own sounds by formant synthesis
(sounds_baby.py), effects from envelopes and filtered noise (sounds_effects.py) and tunes written
as notes are played by fluidsynth (sounds_music.py). Each sound is then brought to its class's
level, fitted to the length the manifest gives (loops folded so their end runs into their start)
and encoded by lame as mono MP3 with its gapless header (see encode()). A sound is made again only
when its manifest entry or one of these scripts changed (PACK/.stamps/sounds.json keeps a hash
each).

    sounds.py --index PACK/index.json --out PACK [--jobs N]
"""
import argparse
import concurrent.futures
import glob
import hashlib
import json
import os
import random
import shutil
import sys
import tempfile
import time
import zlib

# The modules beside this script are imported from the source tree, which stays clean.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sounds_baby  # noqa: E402
import sounds_effects  # noqa: E402
import sounds_music  # noqa: E402
import sounds_voice  # noqa: E402
from sounds_common import RATE, at_rest, even_pauses, fade, fit, level, read_wav, run, seamless, write_wav  # noqa: E402

# A looping effect is made this much longer and its tail cross-faded into its head.
LOOP_OVERLAP = 0.25
SPOKEN = ("child", "baby")  # voices a speech engine says; the others are synthesised
# The rate the game's mixer runs at (engine/backends/sdl/mixer_audio.cpp). The files are written at
# it so that SDL_mixer never resamples them: see encode().
MIXER_RATE = 44100


def seed_of(props, name):
    return zlib.crc32(f"{name}|{props.get('text', '')}".encode())


def level_class(props):
    kind = props["kind"]
    if kind == "voice":
        return "voice" if props.get("voice", "child") == "child" else "baby"
    return "music" if kind == "music" else "effect"


def synthesise(props, name, work):
    """Samples of a sound that no speech engine says, at any length near the manifest's."""
    kind, length = props["kind"], float(props["length"])
    seed = seed_of(props, name)
    if kind == "voice":
        recipe = sounds_baby.RECIPES.get(props["voice"])
        if not recipe:
            raise RuntimeError(f"unknown voice {props['voice']!r}; the voices are "
                               f"{', '.join(SPOKEN + tuple(sounds_baby.RECIPES))}")
        if props.get("loop"):
            # The utterance keeps its own speed; the room left is shared between its pauses.
            return even_pauses(squeeze(recipe(props["text"], seed), length, work, name), length)
        return squeeze(recipe(props["text"], seed), length, work, name)
    if kind in ("music", "tune"):
        return read_wav(sounds_music.render(props.get("style", "bouncy"), length, bool(props.get("loop")), work))
    rng = random.Random(seed)
    recipe = sounds_effects.RECIPES.get(kind)
    if not recipe:
        raise RuntimeError(f"no recipe for sound kind {kind!r}")
    repeat = int(props.get("repeat", 1))
    if props.get("loop"):
        return seamless(recipe(props.get("pitch"), length + LOOP_OVERLAP, rng), length, LOOP_OVERLAP)
    if repeat > 1:
        gap = 0.15
        piece = (length - gap * (repeat - 1)) / repeat
        out = []
        for k in range(repeat):
            one = fit(recipe(props.get("pitch"), piece, rng), piece)
            out += one + ([0.0] * int(gap * RATE) if k < repeat - 1 else [])
        return out
    return recipe(props.get("pitch"), length, rng)


def squeeze(samples, length, work, name):
    """Speeds a synthesised utterance up (pitch kept) when it would not fit its length."""
    room = length - 0.04
    if len(samples) / RATE <= room:
        return samples
    src, dst = os.path.join(work, "long.wav"), os.path.join(work, "short.wav")
    peak = max(abs(v) for v in samples) or 1.0
    write_wav(src, [v / peak * 0.9 for v in samples])
    run(["sox", src, dst, "tempo", "-s", f"{len(samples) / RATE / room:.4f}"])
    return read_wav(dst)


def finish(props, samples, out_path, work):
    """Levels, fits and encodes one sound."""
    length = float(props["length"])
    samples = level(samples, level_class(props))
    if props.get("loop"):
        # A loop arrives at exactly its length, its end running on into its start; it gets no
        # fade, which would dip at every seam, and starts where its wave is at rest instead.
        if len(samples) != int(round(length * RATE)):
            raise RuntimeError(f"a loop of {len(samples)} samples, not the {length} s its entry gives")
        samples = at_rest(samples)
    else:
        samples = fit(samples, length)
        fade(samples, 0.003, 0.0)
    base = os.path.join(work, os.path.basename(out_path).replace(" ", "_"))
    write_wav(base + ".wav", samples)
    encode(base + ".wav", base + ".mp3", "48" if props["kind"] == "music" else "32")
    os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
    shutil.move(base + ".mp3", out_path)


def encode(wav, mp3, kbps):
    """Mono MP3 that the game decodes to exactly the samples of `wav`, so a loop has no gap.

    An MP3 decoder puts lame's encoder delay (about 1100 samples) before the sound and pads its
    last frame; only lame's Info/Xing header says how much to drop. lame writes it only when it
    fits in one frame, which at a constant 32 or 48 kbit/s it never does (a frame is 104 or 156
    bytes, the header 156 bytes and more), so the bit rate is an average (--abr): the header
    then goes in a frame of its own, and libmpg123, SDL_mixer's MP3 decoder, drops the delay and
    padding. The file is written at the mixer's rate because SDL_mixer 2.6 loses the last 512
    samples of a resampled sound on some lengths (the flush of its resampler is skipped when the
    input ends on its block boundary), which is a gap at the seam all over again; it upsamples
    from RATE with sox's linear-phase resampler, which keeps the sound where it was in time."""
    upsampled = wav[:-4] + f"_{MIXER_RATE}.wav"
    run(["sox", "-D", wav, "-r", str(MIXER_RATE), upsampled])
    # --resample keeps lame from lowering the rate it picks for so low a bit rate.
    run(["lame", "--quiet", "-m", "m", "--resample", str(MIXER_RATE / 1000), "--abr", kbps, upsampled, mp3])


def make_synthesised(e, path):
    with tempfile.TemporaryDirectory(prefix="plumora_sound_") as work:
        finish(e["props"], synthesise(e["props"], e["name"], work), path, work)


def make_spoken(e, path):
    with tempfile.TemporaryDirectory(prefix="plumora_voice_") as work:
        speech, said = os.path.join(work, "speech.wav"), os.path.join(work, "said.wav")
        sounds_voice.speak(e["props"], speech)
        sounds_voice.deliver(speech, said, e["props"], float(e["props"]["length"]), work)
        samples = read_wav(said)
        if e["props"].get("loop"):
            samples = even_pauses(samples, float(e["props"]["length"]))
        finish(e["props"], samples, path, work)


def script_hash():
    h = hashlib.sha1()
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "sounds*.py"))):
        with open(path, "rb") as f:
            h.update(os.path.basename(path).encode() + f.read())
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--index", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    opts = parser.parse_args()
    start = time.monotonic()

    with open(opts.index, encoding="utf-8") as f:
        index = json.load(f)
    scripts = script_hash()
    stamp_path = os.path.join(opts.out, ".stamps", "sounds.json")
    try:
        with open(stamp_path, encoding="utf-8") as f:
            old = json.load(f)
    except (OSError, ValueError):
        old = {}

    sounds = [e for e in index["entries"] if e["type"] == "sound"]
    stamps, todo = {}, []
    for e in sounds:
        look = {k: v for k, v in e["props"].items() if k != "why"}  # a reason does not change the sound
        digest = hashlib.sha1((scripts + json.dumps(look, sort_keys=True)).encode()).hexdigest()
        stamps[e["name"]] = digest
        path = os.path.join(opts.out, e["name"])
        if old.get(e["name"]) != digest or not os.path.exists(path):
            todo.append((e, path))
    for name in old:
        if name not in stamps and os.path.exists(os.path.join(opts.out, name)):
            os.remove(os.path.join(opts.out, name))

    spoken = {id(t) for t in todo if t[0]["props"]["kind"] == "voice" and t[0]["props"].get("voice", "child") in SPOKEN}
    jobs = max(1, opts.jobs)
    # The longest work first, so the pool's workers finish together.
    todo.sort(key=lambda t: -float(t[0]["props"]["length"]) * (4 if t[0]["props"]["kind"] == "music" else 1))

    failures = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(make_spoken if id(t) in spoken else make_synthesised, *t): t[0]["name"] for t in todo}
        for future in concurrent.futures.as_completed(futures):
            try:
                future.result()
            except Exception as error:  # report every broken sound, not only the first
                failures.append(f"{futures[future]}: {error}")
                stamps.pop(futures[future], None)

    os.makedirs(os.path.dirname(stamp_path), exist_ok=True)
    with open(stamp_path, "w", encoding="utf-8") as f:
        json.dump(stamps, f, indent=1, sort_keys=True)
    for failure in sorted(failures):
        print(f"sounds.py: {failure}", file=sys.stderr)
    print(f"asset pack: {len(todo)} of {len(sounds)} sounds made in {time.monotonic() - start:.2f} s ({jobs} jobs)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
