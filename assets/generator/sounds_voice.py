"""The narrator and the baby's words: flite's voice "slt", chosen by measurement (see
tools/voice_score.py: a speech recogniser heard it as well as any offline engine of Debian, and it
alone of the best keeps every word when its pitch is raised, because flite moves the voice's own
pitch target instead of shifting the whole spectrum). The delivery is set on the engine: a little
slower, a higher and livelier pitch, praise higher and livelier still; sox then trims the
silence and brightens the tone."""
import os

from sounds_common import RATE, run

FLITE_VOICE = "slt"

# flite settings per delivery: duration_stretch above 1 is slower; the pitch target's mean and
# spread are in Hz (the voice's own are about 180 and 30). `bright` is a presence lift in dB;
# `cents` shifts the whole spectrum, which only the baby wants (a smaller mouth).
DELIVERY = {
    # Instructions and numbers: warm and calm, a touch slower than the engine.
    "child": {"stretch": 1.12, "mean": 225, "spread": 40, "bright": 4, "cents": 0},
    # Praise ("Wonderful!"): excited, higher, with a wider swing.
    "praise": {"stretch": 1.05, "mean": 250, "spread": 60, "bright": 5, "cents": 0},
    # The baby's words ("Hey!", "oh no"): a toddler, high and slow.
    "baby": {"stretch": 1.3, "mean": 330, "spread": 60, "bright": 2, "cents": 200},
}


def delivery(props):
    if props.get("voice", "child") == "baby":
        return "baby"
    text = props["text"].strip()
    # A short exclaimed line is praise; longer exclaimed lines are instructions said warmly.
    return "praise" if text.endswith("!") and len(text.split()) <= 3 else "child"


def speak(props, out):
    """The engine's speech of the entry's text into `out` (16 kHz WAV)."""
    d = DELIVERY[delivery(props)]
    run(["flite", "-voice", FLITE_VOICE, "--setf", f"duration_stretch={d['stretch']}",
         "--setf", f"int_f0_target_mean={d['mean']}", "--setf", f"int_f0_target_stddev={d['spread']}",
         "-t", props["text"], "-o", out])


def deliver(speech, out, props, length, work):
    """Trims the engine's silence, brightens the line and fits it into `length` seconds (speeding
    it up, pitch kept, only when it would not fit). Writes 22050 Hz mono."""
    d = DELIVERY[delivery(props)]
    trimmed = os.path.join(work, os.path.basename(out) + ".trim.wav")
    # Silence below 0.5 % of full scale goes at both ends; the line then starts after 20 ms, so
    # a player's fade-in never eats the first consonant.
    run(["sox", speech, "-r", str(RATE), "-c", "1", "-b", "16", trimmed, "highpass", "80",
         "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse"])
    have = float(run(["soxi", "-D", trimmed]).strip())
    if have <= 0.02:
        raise RuntimeError(f"the engine spoke nothing for {props['text']!r}")
    room = max(0.1, length - 0.08)
    fx = ["tempo", "-s", f"{have / room:.4f}"] if have > room else []
    if d["cents"]:
        fx += ["pitch", str(d["cents"])]
    run(["sox", trimmed, "-b", "16", out] + fx + ["equalizer", "3200", "1.2q", str(d["bright"]), "pad", "0.02", "0"])
