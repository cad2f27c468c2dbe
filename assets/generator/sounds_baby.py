"""The baby's own sounds (laughs, cries, eating, drinking, yawns, sleeping breaths) by formant
synthesis: a glottal pulse train with its own pitch contour, vibrato and breath noise, shaped by
three resonators that glide between the vowels and consonants of each syllable. The formants
are a small child's (about a third above a woman's), so the result reads as a baby, not a tone.

A sound is a list of syllables; a syllable is a list of segments (seconds, phone, f0 from, f0 to,
loudness); breakpoints between segments glide, which gives the "w" of "waah" and the "m" of "nom".
"""
import math
import random

from sounds_common import RATE

# (F1, F2, F3) in Hz and how much of the voice and of breath noise each phone lets through.
PHONES = {
    "a": ((1150, 1750, 3700), 1.0, 0.04),
    "ae": ((1100, 2200, 3700), 1.0, 0.04),
    "i": ((450, 3200, 4200), 0.8, 0.05),
    "u": ((480, 1150, 3300), 0.8, 0.03),
    "o": ((720, 1250, 3400), 0.9, 0.03),
    "e": ((650, 2500, 3800), 0.9, 0.04),
    "w": ((420, 900, 3200), 0.5, 0.02),
    "y": ((380, 3000, 4000), 0.5, 0.02),
    "m": ((300, 1300, 3000), 0.25, 0.0),
    "n": ((320, 1700, 3100), 0.25, 0.0),
    "g": ((350, 1400, 3000), 0.0, 0.15),
    "h": ((1100, 1800, 3700), 0.0, 0.35),
    "breath": ((900, 1600, 3500), 0.0, 0.5),
    "-": ((800, 1500, 3500), 0.0, 0.0),
}
BANDWIDTHS = (130, 180, 260)
# Two fixed higher formants keep the voice open and present instead of muffled.
HIGH_FORMANTS = ((4900, 350), (6300, 500))
NOISE_GAIN = 3.0  # breath noise against the voiced pulse


def glottal(phase):
    """One period of a Rosenberg glottal pulse (open 40 %, closing 16 %)."""
    if phase < 0.4:
        return 0.5 - 0.5 * math.cos(math.pi * phase / 0.4)
    if phase < 0.56:
        return math.cos(0.5 * math.pi * (phase - 0.4) / 0.16)
    return 0.0


def render(syllables, seed, vibrato=(5.5, 0.02), tremolo=(0.0, 0.0), jitter=0.015, rate=RATE):
    """Samples of a list of syllables; each segment is (seconds, phone, f0 from, f0 to, loudness).
    `jitter` varies each glottal period's length and strength a little, as a real voice does; a
    cry has more of it, which gives its rough edge."""
    rng = random.Random(seed)
    # Flatten to per-segment breakpoints, formants gliding over the first 35 % of each segment.
    segs = [seg for syl in syllables for seg in syl]
    out = []
    phase, prev_g = 0.0, 0.0
    y = [[0.0, 0.0] for _ in range(3 + len(HIGH_FORMANTS))]
    high = []
    for fi, bw in HIGH_FORMANTS:
        c = -math.exp(-2 * math.pi * bw / rate)
        b = 2 * math.exp(-math.pi * bw / rate) * math.cos(2 * math.pi * fi / rate)
        high.append((1 - b - c, b, c))
    period_f0, period_amp = 1.0, 1.0
    prev_f = PHONES[segs[0][1]][0]
    prev_amp = 0.0
    t_abs = 0.0
    for seconds, phone, f0a, f0b, loud in segs:
        formants, voice, noise = PHONES[phone]
        n = max(1, int(seconds * rate))
        glide = max(1, int(0.35 * n))
        coef = None
        for k in range(n):
            if k % 32 == 0:
                w = min(1.0, k / glide)
                f = [pf + (cf - pf) * w for pf, cf in zip(prev_f, formants)]
                coef = []
                for fi, bw in zip(f, BANDWIDTHS):
                    c = -math.exp(-2 * math.pi * bw / rate)
                    b = 2 * math.exp(-math.pi * bw / rate) * math.cos(2 * math.pi * fi / rate)
                    coef.append((1 - b - c, b, c))
                coef += high
            t = t_abs + k / rate
            amp = prev_amp + (loud - prev_amp) * min(1.0, k / max(1, int(0.02 * rate)))
            f0 = f0a + (f0b - f0a) * k / n
            f0 *= (1 + vibrato[1] * math.sin(2 * math.pi * vibrato[0] * t)) * period_f0
            if tremolo[1]:
                amp *= 1 - tremolo[1] * (0.5 + 0.5 * math.sin(2 * math.pi * tremolo[0] * t))
            phase += f0 / rate
            if phase >= 1.0:  # a new glottal period: its own small deviation in length and strength
                phase -= 1.0
                period_f0 = 1 + jitter * rng.uniform(-1, 1)
                period_amp = 1 + 4 * jitter * rng.uniform(-1, 1)
            g = glottal(phase)
            source = (g - prev_g) * 8 * voice * period_amp + (rng.random() - 0.5) * noise * NOISE_GAIN * (0.6 + 0.4 * g)
            prev_g = g
            x = source * amp
            for r, (a, b, c) in enumerate(coef):
                v = a * x + b * y[r][0] + c * y[r][1]
                y[r][1], y[r][0] = y[r][0], v
                x = v
            out.append(x)
        prev_f, prev_amp = formants, loud
        t_abs += n / rate
    return out


def words(text):
    return [w.strip(",.!?").lower() for w in text.split() if w.strip(",.!?")]


def laugh(text, seed):
    """Bursts of "hee" or "ha", each breathy at its onset; the burst's pitch rises to its middle
    and falls away, and the last syllables trail off quieter."""
    rng = random.Random(seed)
    ws = words(text)
    out, count = [], len(ws)
    for i, w in enumerate(ws):
        giggle = w.startswith("hee") or w.startswith("hi")
        arc = math.sin(math.pi * (i + 0.5) / count)  # 0 at the ends, 1 in the middle
        f0 = (500 if giggle else 420) + 170 * arc + rng.uniform(-15, 15)
        loud = 0.55 + 0.45 * arc
        out.append([(0.03, "h", f0, f0, loud * 0.6),
                    (0.095 + rng.uniform(0, 0.03), "i" if giggle else "a", f0 * 1.05, f0 * 0.85, loud),
                    (0.04 + rng.uniform(0, 0.03), "-", f0, f0, 0.0)])
    # The laugh runs out of air and catches a breath.
    out.append([(0.2, "breath", 400, 400, 0.35), (0.03, "-", 400, 400, 0.0)])
    return render(out, seed, vibrato=(7, 0.015), tremolo=(11, 0.25))


def cry(text, seed):
    """Wails: "w" gliding into a long, open "aa" whose pitch climbs, holds with a wide vibrato
    and breaks downward, then a short catching breath in."""
    rng = random.Random(seed)
    out = []
    for w in words(text):
        hold = 0.25 + 0.08 * w.count("a")
        f0 = 470 + rng.uniform(-20, 20)
        out.append([(0.07, "w", f0 * 0.8, f0, 0.5), (0.12, "ae", f0, f0 * 1.3, 1.0),
                    (hold, "ae", f0 * 1.3, f0 * 1.2, 1.0), (0.16, "a", f0 * 1.15, f0 * 0.75, 0.6),
                    (0.12, "breath", f0, f0, 0.25), (0.04, "-", f0, f0, 0.0)])
    return render(out, seed, vibrato=(6.5, 0.045), tremolo=(4.5, 0.15), jitter=0.035)


def eat(text, seed):
    """Chewing hums: "nom", "mm" and "yum" as closed-mouth syllables with a lip smack between."""
    rng = random.Random(seed)
    out = []
    for w in words(text):
        f0 = 330 + rng.uniform(-20, 30)
        if w.startswith("yum"):
            syl = [(0.06, "y", f0 * 1.2, f0 * 1.3, 0.6), (0.16, "u", f0 * 1.3, f0 * 1.15, 0.9),
                   (0.2, "m", f0 * 1.15, f0 * 0.95, 0.5)]
        else:
            syl = [(0.06, "n", f0, f0 * 1.05, 0.4), (0.12, "o", f0 * 1.05, f0 * 1.1, 0.85),
                   (0.1, "m", f0 * 1.1, f0, 0.45)]
        out.append(syl + [(0.012, "h", f0, f0, 0.5), (0.06 + rng.uniform(0, 0.04), "-", f0, f0, 0.0)])
    return render(out, seed, vibrato=(5, 0.01))


def drink(text, seed):
    """Gulps: a throat "g", a short dark "u" and a falling bubble, with a breath between."""
    rng = random.Random(seed)
    out = []
    for w in words(text):
        f0 = 300 + rng.uniform(-20, 20)
        out.append([(0.02, "g", f0, f0, 0.8), (0.1, "u", f0 * 1.1, f0 * 0.8, 0.8), (0.05, "m", f0 * 0.8, f0 * 0.7, 0.3),
                    (0.14 + rng.uniform(0, 0.06), "-", f0, f0, 0.0), (0.08, "breath", f0, f0, 0.15),
                    (0.03, "-", f0, f0, 0.0)])
    return render(out, seed, vibrato=(4, 0.01))


def yawn(text, seed):
    """A long "aaah" that opens, rises a little and sinks, ending in a sigh."""
    f0 = 420
    return render([[(0.1, "h", f0, f0, 0.3), (0.5, "a", f0 * 1.1, f0 * 1.25, 0.9), (0.6, "o", f0 * 1.25, f0 * 0.7, 0.7),
                    (0.35, "breath", f0, f0, 0.3), (0.05, "-", f0, f0, 0.0)]], seed, vibrato=(4, 0.02))


def breath(text, seed):
    """Sleeping breaths: slow breath in, a softer breath out with a faint voiced sigh."""
    f0 = 300
    return render([[(0.15, "-", f0, f0, 0.0), (0.7, "breath", f0, f0, 0.5), (0.25, "-", f0, f0, 0.0),
                    (0.8, "breath", f0, f0, 0.35), (0.1, "-", f0, f0, 0.0)]], seed, vibrato=(3, 0.01))


RECIPES = {"laugh": laugh, "cry": cry, "eat": eat, "drink": drink, "yawn": yawn, "breath": breath}
