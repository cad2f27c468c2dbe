"""Shared pieces of the sound step: running the Debian tools, 16-bit mono WAV in and out, levels,
seamless loops. Everything here is the Python standard library."""
import array
import math
import subprocess
import sys
import wave
from collections import deque

RATE = 22050

# Level classes the game mixes: voices are the loudest thing a child hears, the baby's own sounds
# sit just under them, effects under those; music is made near full scale because the game plays
# it at volume 0.1. `level` is the RMS of the sound's active part (see active_rms) in dBFS.
LEVELS = {
    "voice": {"level": -17.0, "ceiling": -1.0},
    "baby": {"level": -19.0, "ceiling": -1.0},
    "effect": {"level": -21.0, "ceiling": -1.5},
    "music": {"level": None, "ceiling": -1.0},  # peak-normalised
}


def run(args, cwd=None, stdin=None):
    # sox dithers whenever it writes fewer bits than it works in, and seeds that noise from the
    # clock unless it runs repeatable (-R): without it no two builds wrote the same MP3s, and a
    # loop judged by its pauses passed on one build and failed on the next.
    if args and args[0] == "sox" and "-R" not in args:
        args = ["sox", "-R"] + list(args[1:])
    result = subprocess.run(args, cwd=cwd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed: {result.stderr.strip()[-400:]}")
    return result.stdout


def read_wav(path):
    """Samples of a 16-bit mono WAV file as floats in [-1, 1]."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise RuntimeError(f"{path}: expected 16-bit mono, got {w.getsampwidth() * 8}-bit x{w.getnchannels()}")
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [v / 32768.0 for v in data]


def write_wav(path, samples, rate=RATE):
    data = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def db(x):
    return 20 * math.log10(x) if x > 1e-9 else -180.0


def active_rms(samples, rate=RATE, window=0.02, floor_db=-50.0):
    """RMS over the 20 ms windows louder than -50 dBFS: a sound's level while it sounds, so that
    a short click and a long loop of the same loudness measure alike. The pack's test measures
    the same way."""
    n = max(1, int(rate * window))
    total, count = 0.0, 0
    floor = 10 ** (floor_db / 20)
    for i in range(0, len(samples) - n + 1, n):
        e = sum(v * v for v in samples[i:i + n])
        if math.sqrt(e / n) > floor:
            total += e
            count += n
    return math.sqrt(total / count) if count else 0.0


def peak(samples):
    return max((abs(v) for v in samples), default=0.0)


def limit(samples, ceiling, rate=RATE):
    """A look-ahead peak limiter: the gain dips smoothly (2 ms ahead, 60 ms release) wherever a
    sample would pass `ceiling`, so levelling never clips and never leaves a click."""
    ahead = int(0.002 * rate)
    need = [min(1.0, ceiling / abs(v)) if abs(v) > ceiling else 1.0 for v in samples]
    # Sliding minimum of `need` over the next `ahead` samples.
    window, lows = deque(), [1.0] * len(samples)
    for i in range(len(samples) + ahead - 1, -1, -1):
        if i < len(samples):
            while window and window[-1][1] >= need[i]:
                window.pop()
            window.append((i, need[i]))
        while window and window[0][0] > i + ahead:
            window.popleft()
        if i < len(samples):
            lows[i] = window[0][1]
    release = 1 - math.exp(-1 / (0.06 * rate))
    g, out = 1.0, []
    for v, low in zip(samples, lows):
        g = low if low < g else g + (low - g) * release
        out.append(v * g)
    return out


def level(samples, cls):
    """Brings a sound to its class's level and under its class's ceiling."""
    target = LEVELS[cls]
    ceiling = 10 ** (target["ceiling"] / 20)
    if target["level"] is None:
        p = peak(samples)
        return [v * ceiling / p for v in samples] if p > 0 else samples
    rms = active_rms(samples)
    if rms <= 0:
        raise RuntimeError("the sound is silent")
    gain = 10 ** (target["level"] / 20) / rms
    out = [v * gain for v in samples]
    return limit(out, ceiling) if peak(out) > ceiling else out


def fit(samples, length, rate=RATE, fade_out=0.02):
    """Pads or cuts to exactly `length` seconds, fading the last moment so a cut never clicks."""
    n = int(round(length * rate))
    out = list(samples[:n]) + [0.0] * max(0, n - len(samples))
    fade(out, 0, min(fade_out, length / 4), rate)
    return out


def fade(samples, fade_in, fade_out, rate=RATE):
    """Raised-cosine fades in place at both ends."""
    for seconds, at_end in ((fade_in, False), (fade_out, True)):
        n = min(len(samples), int(seconds * rate))
        for k in range(n):
            g = 0.5 - 0.5 * math.cos(math.pi * k / n)
            i = len(samples) - 1 - k if at_end else k
            samples[i] *= g


def seamless(samples, length, overlap, rate=RATE):
    """Folds a sound made `overlap` seconds longer than `length` into a loop of exactly `length`:
    the extra tail is cross-faded (equal power) into the head, so the last sample runs on into
    the first as it did when it was made. No fade is put at the ends: the pack's files decode to
    exactly their samples in the game (see sounds.encode), and a fade would dip at every seam."""
    n, x = int(round(length * rate)), int(round(overlap * rate))
    if len(samples) < n + x:
        samples = list(samples) + [0.0] * (n + x - len(samples))
    out = list(samples[:n])
    for i in range(x):
        a = math.sin(0.5 * math.pi * i / x)  # head fades in
        b = math.cos(0.5 * math.pi * i / x)  # the tail that continues the end fades out
        out[i] = samples[i] * a + samples[n + i] * b
    return out


def even_pauses(samples, length, rate=RATE, floor=0.005, shortest=0.03):
    """Pads a looping utterance (syllables with pauses between them) to exactly `length` seconds
    by lengthening every pause inside it, and the one across its seam, by the same share. The
    syllables then come evenly round the loop and the seam is a pause like the others, where
    padding the end alone would leave one long silence at the seam; where the ends' own silence
    is longer than the pauses inside, the seam gets less room for it. A pause is a run of at least
    `shortest` seconds under `floor` of the peak; the room goes in at its quietest sample, so the
    wave meets the inserted zeros at a fraction of a percent of its peak and never clicks."""
    n = int(round(length * rate))
    samples = list(samples)
    if len(samples) >= n:
        return samples[:n]
    quiet = floor * peak(samples)
    # How silent a pause sounds is its longest run far below the floor (60 dB under the peak):
    # the ends of a take are that silent, the pauses between syllables often only in part.
    hushed = 0.001 * peak(samples)

    def hush(a, b):
        best = run = 0
        for k in range(a, b):
            run = run + 1 if abs(samples[k]) < hushed else 0
            best = max(best, run)
        return best

    pauses, runs, start = [], [], None
    for i, v in enumerate(samples):
        if abs(v) < quiet:
            if start is None:
                start = i
        else:
            # Only pauses with sound on both sides: the silence at the ends is the seam's pause.
            if start is not None and start > 0 and i - start >= shortest * rate:
                pauses.append(min(range(start, i), key=lambda k: abs(samples[k])))
                runs.append(hush(start, i))
            start = None
    room = n - len(samples)
    share = room // (len(pauses) + 1)
    if pauses:
        # The seam already holds the silence left at both ends; where that is longer than the
        # pauses inside, the seam takes less of the room and the pauses inside the rest, so the
        # seam's pause comes out no longer than theirs.
        heard = [i for i, v in enumerate(samples) if abs(v) >= hushed]
        ends = (heard[0] + len(samples) - 1 - heard[-1]) if heard else 0
        mean_inner = sum(runs) // len(runs)
        seam_add = max(0, min(share, mean_inner + share - ends))
        share = (room - seam_add) // len(pauses)
    out, prev = [], 0
    for at in pauses:
        out += samples[prev:at] + [0.0] * share
        prev = at
    out += samples[prev:]
    return out + [0.0] * (n - len(out))


def at_rest(samples, within=0.005, rate=RATE):
    """Turns a loop whose end runs on into its start so that it begins where its wave is nearest
    zero and flattest within `within` seconds of its seam, either side (a loop that pauses before
    its seam then starts in the pause, not in the sound after it). A loop has no fades, which
    would dip at every seam, so this is what keeps its first play from starting with a click;
    turning a seamless loop leaves it seamless, as its old seam is now inside it."""
    m = min(len(samples) // 2, max(1, int(within * rate)))
    best = min(range(-m, m), key=lambda i: (abs(samples[i]) + abs(samples[i] - samples[i - 1]), abs(i)))
    return list(samples[best:]) + list(samples[:best])
