"""Effects as envelopes over filtered noise, struck partials and gliding tones, all computed
here sample by sample (seeded, so every build makes the same file). Each recipe returns samples of
at least the length asked for; a looping effect is made longer and folded into a seamless loop
by the caller."""
import math
import random

from sounds_common import RATE

TAU = 2 * math.pi


# --- building blocks --------------------------------------------------------------------------

def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def biquad(x, kind, f, q=0.707):
    """An RBJ cookbook filter: "low", "high" or "band" (constant peak gain)."""
    f = min(f, RATE * 0.45)
    w = TAU * f / RATE
    cw, alpha = math.cos(w), math.sin(w) / (2 * q)
    if kind == "low":
        b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
    elif kind == "high":
        b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
    else:
        b = (alpha, 0.0, -alpha)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2 = (v / a0 for v in b)
    a1, a2 = a1 / a0, a2 / a0
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def band(x, lo, hi):
    return biquad(biquad(x, "high", lo), "low", hi)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(into, sound, at, gain=1.0):
    """Mixes `sound` into `into` starting at `at` seconds (growing `into` if needed)."""
    start = int(at * RATE)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += v * gain
    return into


def decay(x, seconds, attack=0.002):
    """Multiplies by a quick attack and an exponential decay (to -60 dB after `seconds`)."""
    a = max(1, int(attack * RATE))
    k = math.log(1000) / (seconds * RATE)
    return [v * min(1.0, i / a) * math.exp(-k * i) for i, v in enumerate(x)]


def shape(x, points):
    """Multiplies by a piecewise-linear envelope of (seconds, gain) points."""
    out, j = [], 0
    for i, v in enumerate(x):
        t = i / RATE
        while j + 1 < len(points) - 1 and t > points[j + 1][0]:
            j += 1
        (t0, g0), (t1, g1) = points[j], points[min(j + 1, len(points) - 1)]
        g = g1 if t >= t1 else g0 + (g1 - g0) * (t - t0) / max(1e-9, t1 - t0)
        out.append(v * g)
    return out


def tone(seconds, f_from, f_to=None, partials=((1, 1.0),), glide="exp"):
    """A tone gliding from f_from to f_to (exponentially or linearly), with partials (ratio, gain)."""
    f_to = f_to or f_from
    n = int(seconds * RATE)
    phase, out = 0.0, []
    for i in range(n):
        u = i / max(1, n - 1)
        f = f_from * (f_to / f_from) ** u if glide == "exp" else f_from + (f_to - f_from) * u
        phase += f / RATE
        out.append(sum(g * math.sin(TAU * phase * r) for r, g in partials))
    return out


def bell(seconds, f, bright=1.0):
    """A struck bar or bell: inharmonic partials, the higher ones dying sooner."""
    n = int(seconds * RATE)
    parts = ((1.0, 1.0, 1.0), (2.76, 0.45 * bright, 0.45), (5.4, 0.25 * bright, 0.25), (8.93, 0.1 * bright, 0.15))
    out = []
    for i in range(n):
        t = i / RATE
        out.append(sum(g * math.exp(-t * 6.9 / (seconds * life)) * math.sin(TAU * f * r * t)
                       for r, g, life in parts) * min(1.0, i / 30))
    return out


def bubble(f, seconds=0.06):
    """A bubble: a sine that rises as it closes, with a fast decay."""
    return decay(tone(seconds, f, f * 1.6), seconds, 0.001)


def strokes(seconds, rate_hz, rng, depth=0.85, jitter=0.15):
    """An envelope of back-and-forth strokes (rubbing, scrubbing, shaking)."""
    n = int(seconds * RATE)
    env, t = [0.0] * n, 0.0
    while t < seconds:
        period = (1 + rng.uniform(-jitter, jitter)) / rate_hz
        a, m = int(t * RATE), int(period * RATE)
        strength = rng.uniform(0.8, 1.0)
        for k in range(min(m, n - a)):
            env[a + k] = (1 - depth) + depth * strength * math.sin(math.pi * k / m) ** 1.5
        t += period
    return env


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


# --- recipes: (pitch or None, seconds, rng) -> samples -------------------------------------------

def click(p, L, rng):
    f = p or 1200
    body = decay(tone(0.04, f, f * 0.9, ((1, 1.0), (2.1, 0.3))), 0.035)
    tick = decay(biquad(noise(0.006, rng), "high", 2500), 0.005, 0.0005)
    return add(body, tick, 0, 0.8)


def pop(p, L, rng):
    f = p or 600
    burst = decay(band(noise(0.03, rng), 400, 6000), 0.025, 0.0003)
    thump = decay(tone(0.12, f * 1.6, f * 0.45), 0.1, 0.001)
    return add(thump, burst, 0, 1.2)


def drop(p, L, rng):
    f = p or 900
    return decay(tone(min(L, 0.2), f * 0.7, f * 1.5), min(L, 0.2) * 0.8, 0.001)


def splash(p, L, rng):
    body = shape(band(noise(L, rng), 500, 4500), [(0, 0), (0.01, 1), (0.12, 0.6), (L * 0.6, 0.15), (L, 0)])
    low = shape(biquad(noise(L, rng), "low", 500), [(0, 0), (0.02, 1), (0.2, 0.2), (L, 0)])
    out = add(body, low, 0, 0.8)
    for _ in range(9):  # droplets falling back
        add(out, bubble(rng.uniform(700, 1800)), rng.uniform(0.08, L * 0.8), rng.uniform(0.1, 0.3))
    return out


def whoosh(p, L, rng):
    f = p or 900
    n = noise(L, rng)
    low = shape(band(n, f * 0.3, f * 1.2), [(0, 0), (L * 0.45, 1), (L, 0)])
    high = shape(band(n, f * 1.2, f * 4), [(0, 0), (L * 0.55, 1), (L * 0.8, 0.4), (L, 0)])
    return add(low, high, 0, 0.6)


def chime(p, L, rng):
    f = p or 880
    return add(bell(L, f), bell(L * 0.8, f * 1.5, 0.6), 0.07, 0.6)


def sparkle(p, L, rng):
    f = p or 1760
    out = silence(L)
    steps = (1.0, 1.25, 1.5, 2.0, 2.5, 2.0, 3.0)
    for i, k in enumerate(steps):
        add(out, bell(0.25, f * k * rng.uniform(0.99, 1.01), 0.5), i * L * 0.7 / len(steps), 0.6 - 0.05 * i)
    return out


def rise(p, L, rng):
    f = p or 400
    return shape(tone(L, f, f * 3, ((1, 1.0), (2, 0.25))), [(0, 0), (0.02, 1), (L * 0.8, 0.8), (L, 0)])


def fall(p, L, rng):
    f = p or 900
    return shape(tone(L, f, f / 7, ((1, 1.0), (2, 0.2))), [(0, 0), (0.01, 1), (L * 0.7, 0.7), (L, 0)])


def blip_up(p, L, rng):
    f = p or 600
    return shape(tone(L, f, f * 1.8, ((1, 1.0), (3, 0.15))), [(0, 0), (0.01, 1), (L * 0.5, 0.8), (L, 0)])


def blip_down(p, L, rng):
    f = p or 800
    return shape(tone(L, f, f / 2, ((1, 1.0), (3, 0.15))), [(0, 0), (0.01, 1), (L * 0.5, 0.8), (L, 0)])


def thud(p, L, rng):
    f = p or 200
    knock = decay(tone(L, f * 1.3, f * 0.6), L * 0.6, 0.001)
    body = decay(biquad(noise(0.06, rng), "low", f * 4), 0.05, 0.001)
    return add(knock, body, 0, 0.7)


def rub(p, L, rng):
    """Rubbing and scrubbing: noise coloured by the tool (a cloth low, a brush high) swelling with
    every stroke."""
    f = p or 1500
    n = band(noise(L, rng), f * 0.25, f * 1.6)
    return mul(n, strokes(L, 3.2, rng))


def pour(p, L, rng):
    """Running water: a rushing band of noise with a slow surge, and bubbles all through it."""
    rush = mul(band(noise(L, rng), 300, 2500), [0.6 + 0.15 * math.sin(TAU * 1.5 * i / RATE) for i in range(int(L * RATE))])
    t = 0.0
    while t < L:
        add(rush, bubble(rng.uniform(400, 1400), rng.uniform(0.03, 0.08)), t, rng.uniform(0.2, 0.7))
        t += rng.uniform(0.02, 0.09)
    return rush[:int(L * RATE)]


def spray(p, L, rng):
    """The shower: a hiss of fine drops with a patter, swelling in and dying away."""
    hiss = band(noise(L, rng), 1200, 8000)
    patter = [0.7 + 0.3 * rng.random() for _ in hiss]
    return shape(mul(hiss, patter), [(0, 0), (0.08, 1), (L * 0.8, 0.9), (L, 0)])


def rattle(p, L, rng):
    """Beads or seeds: many tiny hard grains, thickest at each shake."""
    f = p or 2500
    out = silence(L)
    env = strokes(L, 4, rng, depth=0.95)
    t = 0.0
    while t < L:
        i = min(len(env) - 1, int(t * RATE))
        if rng.random() < env[i]:
            add(out, decay(band(noise(0.01, rng), f * 0.7, f * 2.5), 0.008, 0.0003), t, rng.uniform(0.3, 1.0))
        t += rng.uniform(0.002, 0.012)
    return out[:int(L * RATE)]


def shake(p, L, rng):
    """A bottle or jar shaken: sloshing low noise with knocks at each turn."""
    f = p or 400
    slosh = mul(band(noise(L, rng), f * 0.5, f * 3), strokes(L, 3.5, rng, depth=0.9))
    t = 0.0
    while t < L:
        add(slosh, decay(tone(0.05, f * 1.5, f), 0.04, 0.001), t, 0.5)
        t += 1 / 3.5
    return slosh[:int(L * RATE)]


def clap(p, L, rng):
    """Applause: a small crowd of hands, each clap a crack of band-passed noise."""
    out = silence(L)
    for hands in range(6):
        t = rng.uniform(0, 0.1)
        period = rng.uniform(0.13, 0.19)
        centre = rng.uniform(900, 2200)
        while t < L - 0.05:
            add(out, decay(band(noise(0.03, rng), centre * 0.6, centre * 1.8), 0.02, 0.0005), t, rng.uniform(0.5, 1.0))
            t += period * rng.uniform(0.9, 1.1)
    return shape(out, [(0, 1), (L * 0.7, 1), (L, 0.2)])


def horn(p, L, rng):
    f = p or 440
    n = int(L * RATE)
    # Two reeds a major third apart, a little buzz from odd harmonics.
    parts = tuple((k, 1 / k) for k in (1, 2, 3, 4, 5, 6))
    a = tone(L, f, f, parts)
    b = tone(L, f * 1.26, f * 1.26, parts)
    body = biquad([x + y for x, y in zip(a, b)], "low", 2600)
    return shape(body[:n], [(0, 0), (0.02, 1), (L - 0.08, 1), (L, 0)])


def engine(p, L, rng):
    """A toy car's engine: a low pulsing buzz with a rumble, revving up a little."""
    f = p or 55
    buzz = tone(L, f, f * 1.4, tuple((k, 1 / k) for k in range(1, 9)))
    pulse = [0.6 + 0.4 * math.sin(TAU * 24 * i / RATE) for i in range(len(buzz))]
    rumble = biquad(noise(L, rng), "low", 300)
    out = add(biquad(mul(buzz, pulse), "low", 900), rumble, 0, 0.4)
    return shape(out, [(0, 0), (0.1, 1), (L - 0.2, 1), (L, 0)])


def clank(p, L, rng):
    """Struck metal: bright inharmonic partials that beat against each other."""
    f = p or 900
    out = add(bell(L, f, 1.5), bell(L, f * 1.41, 1.2), 0, 0.7)
    return add(out, decay(band(noise(0.02, rng), 2000, 8000), 0.015, 0.0003), 0, 0.5)


def glass(p, L, rng):
    """Breaking glass: a sharp crack, then shards ringing high and tinkling down."""
    f = p or 3000
    out = decay(biquad(noise(L, rng), "high", f * 0.6), L * 0.5, 0.0005)
    for _ in range(14):
        add(out, bell(0.2, f * rng.uniform(0.8, 2.2), 0.3), rng.uniform(0, L * 0.7), rng.uniform(0.1, 0.4))
    return out


def crash(p, L, rng):
    """Boxes tumbling: a heavy thump followed by smaller knocks."""
    out = decay(biquad(noise(L, rng), "low", 900), L * 0.4, 0.002)
    for k in range(4):
        add(out, decay(tone(0.15, 180 - 25 * k, 90), 0.12, 0.001), 0.05 + 0.16 * k + rng.uniform(0, 0.05), 0.8 - 0.15 * k)
    return out


def rip(p, L, rng):
    """Tape pulled off the roll: a crackle of tiny tears."""
    out = silence(L)
    t = 0.02
    while t < L * 0.85:
        add(out, decay(band(noise(0.004, rng), 1500, 7000), 0.003, 0.0002), t, rng.uniform(0.4, 1.0))
        t += rng.uniform(0.002, 0.01)
    return shape(out, [(0, 0), (0.03, 1), (L * 0.7, 1), (L, 0)])


def snip(p, L, rng):
    """Scissors: a pair of blades meeting, a snip every quarter second."""
    out = silence(L)
    t = 0.0
    while t < L - 0.05:
        add(out, decay(band(noise(0.04, rng), 2500, 9000), 0.03, 0.001), t)
        add(out, decay(tone(0.03, 3200, 2900), 0.025, 0.001), t + 0.012, 0.3)
        t += 0.25
    return out


def boing(p, L, rng):
    """A spring: a tone leaping up and wobbling as it settles."""
    f = p or 150
    n = int(L * RATE)
    phase, out = 0.0, []
    for i in range(n):
        t = i / RATE
        freq = f * (1 + 3 * (1 - math.exp(-t * 18))) * (1 + 0.12 * math.sin(TAU * 14 * t) * math.exp(-t * 4))
        phase += freq / RATE
        out.append(math.sin(TAU * phase) + 0.3 * math.sin(2 * TAU * phase))
    return decay(out, L, 0.001)


RECIPES = {
    "click": click, "pop": pop, "drop": drop, "splash": splash, "whoosh": whoosh, "chime": chime,
    "sparkle": sparkle, "rise": rise, "fall": fall, "thud": thud, "rub": rub, "pour": pour, "spray": spray,
    "rattle": rattle, "shake": shake, "clap": clap, "horn": horn, "engine": engine, "clank": clank,
    "glass": glass, "crash": crash, "rip": rip, "snip": snip, "boing": boing, "blip_up": blip_up,
    "blip_down": blip_down,
}
