#!/usr/bin/env python3
"""Scores speech engines, or finished voice files, by what a speech recogniser hears.

Each candidate engine speaks the praise words and the numbers one to ten; pocketsphinx with its
US English model (open vocabulary, nothing primed) writes down what it hears, and a word counts
when the recogniser heard it. A measuring tool for choosing the narrator, not part of the build:

    voice_score.py                       every engine of ENGINES that is installed
    voice_score.py --engines slt-hts kal
    voice_score.py --pack build/test/pack   the pack's finished voice lines (index.json texts)
    voice_score.py --delivery            the chosen engine with the pack's delivery, through MP3

Needs pocketsphinx and pocketsphinx-en-us (Debian main).
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The three praise words a first listener tried, the numbers one to ten, then the rest of the
# pack's praise (--all) to tell close engines apart.
PHRASES = ["Well done", "Amazing", "Good job", "one", "two", "three", "four", "five", "six", "seven",
           "eight", "nine", "ten"]
MORE_PHRASES = ["Wonderful", "Fantastic", "Beautiful", "Awesome", "Perfect", "Great", "Excellent", "Wow",
                "Yummy", "Delicious", "You have got skills", "You are very talented", "Hooray"]

NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
                "nineteen", "twenty", "twenty one", "twenty two", "twenty three", "twenty four", "twenty five",
                "twenty six", "twenty seven", "twenty eight", "twenty nine", "thirty"]


def festival(voice):
    return lambda text, out: subprocess.run(
        ["text2wave", "-eval", f"({voice})", "-o", out], input=text, text=True, check=True,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def flite(voice):
    return lambda text, out: subprocess.run(["flite", "-voice", voice, "-t", text, "-o", out], check=True)


def espeak(voice):
    return lambda text, out: subprocess.run(["espeak-ng", "-v", voice, "-w", out, text], check=True)


# name: (how it speaks a text into a WAV file, the program or voice file it needs)
ENGINES = {
    "festival-slt-hts": (festival("voice_cmu_us_slt_arctic_hts"), "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts"),
    "festival-kal-diphone": (festival("voice_kal_diphone"), "/usr/share/festival/voices/english/kal_diphone"),
    "festival-rab-diphone": (festival("voice_rab_diphone"), "/usr/share/festival/voices/english/rab_diphone"),
    "flite-slt": (flite("slt"), "/usr/bin/flite"),
    "flite-kal16": (flite("kal16"), "/usr/bin/flite"),
    "flite-kal": (flite("kal"), "/usr/bin/flite"),
    "flite-awb": (flite("awb"), "/usr/bin/flite"),
    "flite-rms": (flite("rms"), "/usr/bin/flite"),
    "espeak-ng-en-us": (espeak("en-us"), "/usr/bin/espeak-ng"),
    "espeak-ng-en-us+f3": (espeak("en-us+f3"), "/usr/bin/espeak-ng"),
}


def words(text):
    text = re.sub(r"\d+", lambda m: " " + NUMBER_WORDS[int(m.group())] + " " if int(m.group()) < len(NUMBER_WORDS)
                  else m.group(), text.lower())
    return re.findall(r"[a-z']+", text)


def hear(wav, work):
    """What pocketsphinx hears in a WAV file (any rate; resampled to its 16 kHz)."""
    mono = os.path.join(work, os.path.basename(wav) + ".16k.wav")
    subprocess.run(["sox", wav, "-r", "16000", "-c", "1", "-b", "16", mono, "pad", "0.3", "0.3"], check=True)
    result = subprocess.run(["pocketsphinx_continuous", "-infile", mono, "-logfn", "/dev/null"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return " ".join(result.stdout.split())


def score(pairs, jobs):
    """pairs: (reference text, wav); returns (words heard right, words, [(text, heard)])."""
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        heard = list(pool.map(lambda p: hear(p[1], work), pairs))
    right = total = 0
    lines = []
    for (text, _), h in zip(pairs, heard):
        said, got = words(text), words(h)
        total += len(said)
        right += sum(1 for w in said if w in got)
        lines.append((text, h))
    return right, total, lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engines", nargs="*")
    parser.add_argument("--pack", help="score the finished voice files of this pack instead")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--all", action="store_true", help="the rest of the pack's praise too")
    parser.add_argument("--delivery", action="store_true", help="the pack's narrator with its delivery")
    parser.add_argument("-v", "--verbose", action="store_true")
    opts = parser.parse_args()
    if opts.pack:
        with open(os.path.join(opts.pack, "index.json"), encoding="utf-8") as f:
            entries = json.load(f)["entries"]
        with tempfile.TemporaryDirectory() as work:
            pairs = []
            for e in entries:
                p = e["props"]
                if e["type"] == "sound" and p.get("kind") == "voice" and p.get("voice", "child") == "child":
                    wav = os.path.join(work, f"{len(pairs)}.wav")
                    subprocess.run(["sox", os.path.join(opts.pack, e["name"]), wav], check=True)
                    pairs.append((p["text"], wav))
            right, total, lines = score(pairs, opts.jobs)
        for text, h in lines:
            if opts.verbose or sorted(words(text)) != sorted(words(h)):
                print(f"  {text!r:45} heard {h!r}")
        print(f"pack voices: {right} of {total} words heard right over {len(pairs)} lines")
        return 0
    if opts.delivery:
        sys.dont_write_bytecode = True
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
        import sounds_voice
        with tempfile.TemporaryDirectory() as work:
            pairs = []
            for i, text in enumerate(PHRASES + (MORE_PHRASES if opts.all else [])):
                # Numbers are said as the pack says them; the rest is praise, exclaimed.
                props = {"text": text if i >= 3 and i < 13 else text + "!"}
                speech, said = os.path.join(work, f"{i}.wav"), os.path.join(work, f"{i}.said.wav")
                sounds_voice.speak(props, speech)
                sounds_voice.deliver(speech, said, props, 2.0, work)
                mp3, heard = said + ".mp3", os.path.join(work, f"{i}.mp3.wav")
                subprocess.run(["lame", "--quiet", "-m", "m", "-b", "32", said, mp3], check=True)
                subprocess.run(["sox", mp3, heard], check=True)
                pairs.append((text, heard))
            right, total, lines = score(pairs, opts.jobs)
        print(f"pack delivery ({sounds_voice.FLITE_VOICE}) {right} of {total} words heard right")
        if opts.verbose:
            for text, h in lines:
                print(f"    {text!r:12} heard {h!r}")
        return 0
    for name in opts.engines or ENGINES:
        speak, needs = ENGINES[name]
        if not os.path.exists(needs):
            print(f"{name:22} not installed ({needs})")
            continue
        with tempfile.TemporaryDirectory() as work:
            pairs = []
            for i, text in enumerate(PHRASES + (MORE_PHRASES if opts.all else [])):
                wav = os.path.join(work, f"{i}.wav")
                speak(text, wav)
                pairs.append((text, wav))
            right, total, lines = score(pairs, opts.jobs)
        print(f"{name:22} {right:2} of {total} words heard right")
        if opts.verbose:
            for text, h in lines:
                print(f"    {text!r:12} heard {h!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
