#!/usr/bin/env python3
"""Makes the pack's sounds from the entries of PACK/index.json (written by plumora_assetgen).

Voices are spoken by espeak-ng, effects and tunes are synthesised by sox, everything is fitted to
the length the manifest gives and encoded by lame as mono MP3 at 22050 Hz. A sound is made again
only when its manifest entry or this script changed (PACK/.stamps/sounds.json keeps a hash each).

    sounds.py --index PACK/index.json --out PACK [--jobs N]
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

RATE = "22050"

# espeak-ng voices: a bright child-friendly narrator, a baby and a crying baby.
VOICES = {
    "child": ["-v", "en-us+f3", "-s", "145", "-p", "70"],
    "baby": ["-v", "en-us+f4", "-s", "140", "-p", "99"],
    "cry": ["-v", "en-us+f2", "-s", "80", "-p", "99"],
}

# Tunes as (note, beats) with "-" for a rest; written for this game, one bar after another.
TUNES = {
    "bouncy": ([("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1), ("F5", 1), ("A5", 1), ("G5", 2),
                ("E5", 1), ("G5", 1), ("C6", 1), ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 2),
                ("D5", 1), ("F5", 1), ("A5", 1), ("F5", 1), ("E5", 1), ("G5", 1), ("C6", 2),
                ("B5", 1), ("G5", 1), ("E5", 1), ("D5", 1), ("C5", 2), ("-", 2)],
               ["C3", "G2", "A2", "F2", "C3", "G2", "F2", "G2"], 0.24),
    "lullaby": ([("E5", 2), ("G5", 1), ("E5", 2), ("C5", 1), ("D5", 2), ("E5", 1), ("D5", 3),
                 ("C5", 2), ("E5", 1), ("G5", 2), ("A5", 1), ("G5", 3), ("-", 3)],
                ["C3", "G2", "F2", "G2", "C3", "C3"], 0.4),
    "music_box": ([("G5", 1), ("C6", 1), ("B5", 1), ("C6", 1), ("E6", 2), ("D6", 1), ("C6", 1),
                   ("A5", 1), ("F5", 1), ("A5", 1), ("C6", 1), ("B5", 2), ("G5", 2),
                   ("E5", 1), ("G5", 1), ("C6", 1), ("E6", 1), ("D6", 1), ("B5", 1), ("C6", 2), ("-", 2)],
                  ["C4", "F3", "G3", "C4", "C4"], 0.2),
    "fanfare": ([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 3)], [], 0.16),
}


def run(args, cwd):
    result = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def sox_synth(out, effects, cwd):
    run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", out] + effects, cwd)


def duration(path, cwd):
    return float(run(["soxi", "-D", path], cwd).strip())


def tune_effects(style, length):
    """sox effect chains ("synth ... : synth ...") for the melody and the bass of a tune."""
    notes, bass, beat = TUNES[style]
    melody, t = [], 0.0
    while t < length - 0.05:
        for note, beats in notes:
            d = min(beats * beat, length - t)
            if d <= 0.01:
                break
            melody += ["synth", f"{d:.3f}"] + (["sine", "1", "vol", "0"] if note == "-" else ["pluck", note])
            melody.append(":")
            t += d
        else:
            continue
        break
    low, t, bar = [], 0.0, 4 * beat * 2
    while bass and t < length - 0.05:
        for note in bass:
            d = min(bar, length - t)
            if d <= 0.01:
                break
            low += ["synth", f"{d:.3f}", "sine", note, "fade", "q", "0.02", f"{d:.3f}", f"{d * 0.6:.3f}", ":"]
            t += d
        else:
            continue
        break
    return melody[:-1], low[:-1]


def effect(kind, p, length):
    """sox effects that synthesise one effect kind; `p` is the entry's pitch (Hz) or None."""
    L = f"{length:.3f}"
    def pitch(default):
        return p if p else default
    if kind == "click":
        return ["synth", "0.03", "square", str(pitch(1200)), "fade", "q", "0", "0.03", "0.025", "vol", "0.5"]
    if kind == "pop":
        f = pitch(600)
        return ["synth", "0.12", "sine", f"{f}-{f // 4}", "fade", "q", "0", "0.12", "0.1"]
    if kind == "drop":
        f = pitch(900)
        return ["synth", "0.18", "sine", f"{f}-{int(f * 0.4)}", "fade", "q", "0", "0.18", "0.14"]
    if kind == "splash":
        return ["synth", L, "brownnoise", "synth", L, "pinknoise", "mix", "lowpass", "2200",
                "fade", "q", "0.01", L, f"{length * 0.85:.3f}"]
    if kind == "whoosh":
        f = pitch(900)
        return ["synth", L, "pinknoise", "lowpass", str(f * 2), "highpass", str(f // 3),
                "fade", "h", f"{length * 0.4:.3f}", L, f"{length * 0.55:.3f}"]
    if kind == "chime":
        f = pitch(880)
        return ["synth", L, "sine", str(f), "sine", "mix", str(f * 2), "fade", "q", "0", L, f"{length * 0.9:.3f}"]
    if kind == "sparkle":
        f = pitch(1760)
        step = f"{length / 5:.3f}"
        chain = []
        for k in (1.0, 1.26, 1.5, 2.0, 1.5):
            chain += ["synth", step, "sine", str(int(f * k)), "fade", "q", "0", step, step, ":"]
        return chain[:-1]
    if kind == "rise":
        f = pitch(400)
        return ["synth", L, "sine", f"{f}-{f * 3}", "fade", "q", "0.01", L, "0.05"]
    if kind == "fall":
        return ["synth", L, "sine", "900-120", "fade", "q", "0", L, "0.1"]
    if kind == "thud":
        f = pitch(200)
        return ["synth", L, "sine", f"{f}-{f // 2}", "fade", "q", "0", L, f"{length * 0.8:.3f}"]
    if kind == "rub":
        return ["synth", L, "brownnoise", "lowpass", str(pitch(1500)), "tremolo", "7", "70", "vol", "0.8"]
    if kind == "pour":
        return ["synth", L, "pinknoise", "lowpass", "1400", "tremolo", "3", "35"]
    if kind == "spray":
        return ["synth", L, "whitenoise", "lowpass", "5000", "highpass", "700", "fade", "0.05", L, "0.25", "vol", "0.5"]
    if kind == "rattle":
        return ["synth", L, "whitenoise", "highpass", str(pitch(2500)), "tremolo", "12", "95"]
    if kind == "shake":
        return ["synth", L, "brownnoise", "highpass", str(pitch(400)), "tremolo", "8", "100"]
    if kind == "clap":
        return ["synth", "0.04", "whitenoise", "bandpass", "1500", "1000h", "fade", "q", "0", "0.04", "0.03",
                "pad", "0", "0.13", "repeat", str(max(1, int(length / 0.17) - 1))]
    if kind == "horn":
        f = pitch(440)
        return ["synth", L, "sawtooth", str(f), "sawtooth", "mix", str(int(f * 1.26)), "lowpass", "2500",
                "fade", "0.02", L, "0.08", "vol", "0.5"]
    if kind == "engine":
        return ["synth", L, "sawtooth", "55", "tremolo", "25", "60", "lowpass", "600", "fade", "0.1", L, "0.2"]
    if kind == "clank":
        f = pitch(900)
        return ["synth", L, "square", str(f), "square", "mix", str(int(f * 1.41)), "tremolo", "15", "60",
                "lowpass", "3000", "fade", "q", "0", L, f"{length * 0.95:.3f}", "vol", "0.4"]
    if kind == "glass":
        return ["synth", L, "whitenoise", "highpass", str(pitch(3000)), "fade", "q", "0", L, f"{length * 0.95:.3f}"]
    if kind == "crash":
        return ["synth", L, "brownnoise", "lowpass", "1200", "fade", "q", "0", L, f"{length * 0.95:.3f}"]
    if kind == "rip":
        return ["synth", L, "whitenoise", "highpass", "1500", "tremolo", "40", "90", "fade", "0.02", L, "0.2"]
    if kind == "snip":
        return ["synth", "0.05", "whitenoise", "highpass", "3000", "fade", "q", "0", "0.05", "0.04",
                "pad", "0", "0.2", "repeat", str(max(1, int(length / 0.25) - 1))]
    if kind == "boing":
        return ["synth", L, "sine", "150-600", "tremolo", "12", "40", "fade", "q", "0", L, f"{length * 0.7:.3f}"]
    if kind == "blip_up":
        f = pitch(600)
        return ["synth", L, "sine", f"{f}-{int(f * 1.8)}", "fade", "q", "0", L, f"{length * 0.6:.3f}"]
    if kind == "blip_down":
        f = pitch(800)
        return ["synth", L, "sine", f"{f}-{f // 2}", "fade", "q", "0", L, f"{length * 0.6:.3f}"]
    raise RuntimeError(f"no recipe for sound kind '{kind}'")


def make_raw(props, work):
    """Writes raw.wav for one entry (any length); returns whether it is a loop or music."""
    kind, length = props["kind"], float(props["length"])
    if kind == "voice":
        args = ["espeak-ng"] + VOICES[props.get("voice", "child")] + ["-w", "speech.wav", props["text"]]
        run(args, work)
        run(["sox", "speech.wav", "-r", RATE, "-c", "1", "-b", "16", "raw.wav"], work)
    elif kind in ("music", "tune"):
        melody, bass = tune_effects(props.get("style", "bouncy"), length)
        sox_synth("melody.wav", melody, work)
        if bass:
            sox_synth("bass.wav", bass, work)
            run(["sox", "-m", "-v", "0.8", "melody.wav", "-v", "0.5", "bass.wav", "raw.wav"], work)
        else:
            os.replace(os.path.join(work, "melody.wav"), os.path.join(work, "raw.wav"))
    else:
        sox_synth("raw.wav", effect(kind, props.get("pitch"), length), work)
        repeat = int(props.get("repeat", 1))
        if repeat > 1:
            run(["sox", "raw.wav", "rep.wav", "pad", "0", "0.15", "repeat", str(repeat - 1)], work)
            os.replace(os.path.join(work, "rep.wav"), os.path.join(work, "raw.wav"))


def make_sound(props, out_path):
    length = float(props["length"])
    with tempfile.TemporaryDirectory(prefix="plumora_sound_") as work:
        make_raw(props, work)
        fx = []
        have = duration("raw.wav", work)
        if props["kind"] == "voice" and have > length * 0.95:
            # Speech that runs long is sped up (pitch kept) rather than cut mid-word.
            fx += ["tempo", "-s", f"{have / (length * 0.95):.4f}"]
        fx += ["pad", "0", f"{length:.3f}", "trim", "0", f"{length:.3f}", "gain", "-n", "-3"]
        if not props.get("loop"):
            fx += ["fade", "q", "0", f"{length:.3f}", "0.02"]
        run(["sox", "raw.wav", "-r", RATE, "-c", "1", "-b", "16", "fitted.wav"] + fx, work)
        bitrate = "48" if props["kind"] == "music" else "32"
        run(["lame", "--quiet", "-m", "m", "-b", bitrate, "fitted.wav", "sound.mp3"], work)
        os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
        shutil.move(os.path.join(work, "sound.mp3"), out_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--index", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    opts = parser.parse_args()
    start = time.monotonic()

    with open(opts.index, encoding="utf-8") as f:
        index = json.load(f)
    with open(__file__, "rb") as f:
        script_hash = hashlib.sha1(f.read()).hexdigest()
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
        digest = hashlib.sha1((script_hash + json.dumps(look, sort_keys=True)).encode()).hexdigest()
        stamps[e["name"]] = digest
        path = os.path.join(opts.out, e["name"])
        if old.get(e["name"]) != digest or not os.path.exists(path):
            todo.append((e, path))
    for name in old:
        if name not in stamps and os.path.exists(os.path.join(opts.out, name)):
            os.remove(os.path.join(opts.out, name))

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        futures = {pool.submit(make_sound, e["props"], path): e["name"] for e, path in todo}
        for future in concurrent.futures.as_completed(futures):
            try:
                future.result()
            except Exception as error:  # report every broken sound, not only the first
                failures.append(f"{futures[future]}: {error}")
                stamps.pop(futures[future], None)

    os.makedirs(os.path.dirname(stamp_path), exist_ok=True)
    with open(stamp_path, "w", encoding="utf-8") as f:
        json.dump(stamps, f, indent=1, sort_keys=True)
    for failure in failures:
        print(f"sounds.py: {failure}", file=sys.stderr)
    print(f"asset pack: {len(todo)} of {len(sounds)} sounds made in {time.monotonic() - start:.2f} s ({opts.jobs} jobs)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
