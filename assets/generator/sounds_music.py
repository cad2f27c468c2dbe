"""The pack's tunes, written here as notes, turned into a Standard MIDI File and played by
fluidsynth with a General MIDI soundfont from Debian.

A tune is a list of parts, each bar by bar; a note is (pitch, beats) with pitch a name ("C5",
"F#4"), a chord ("C4 E4 G4") or "-" for a rest. The tempo is fitted so that a whole number of
bars fills the manifest's length exactly: a looping tune then loops on a bar line."""
import os
import struct

from sounds_common import RATE, run

SOUNDFONTS = ["/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"]
PPQ = 480
DRUMS = 9  # General MIDI's percussion channel (the tenth)

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_note(name):
    """"C4" is middle C, 60; sharps "#" and flats "b" after the letter."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_INDEX[letter] + shift


# Each part: (channel, GM program or None on the drum channel, volume 0-127, bars).
# "bars" are lists of notes; on the drum channel the pitches are GM drum names below.
DRUM_NOTES = {"kick": 36, "hat": 42, "shaker": 70, "crash": 49, "tri": 81}

TUNES = {
    # The title music: a skipping marimba tune over plucked bass and a nylon guitar.
    "bouncy": {
        "beats": 4, "tempo": 156, "tail": 1,
        "parts": [
            (0, 12, 110, [  # marimba
                [("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1)],
                [("F5", 1), ("A5", 1), ("G5", 2)],
                [("E5", 0.5), ("F5", 0.5), ("G5", 1), ("C6", 1), ("G5", 1)],
                [("F5", 1), ("E5", 1), ("D5", 2)],
                [("D5", 1), ("F5", 1), ("A5", 1), ("F5", 1)],
                [("E5", 1), ("G5", 1), ("C6", 2)],
                [("B5", 1), ("G5", 1), ("A5", 0.5), ("B5", 0.5), ("C6", 1)],
                [("G5", 1), ("D5", 1), ("C5", 2)],
            ]),
            (1, 45, 95, [  # pizzicato bass, root and fifth
                [("C3", 2), ("G3", 2)], [("F3", 2), ("C3", 2)], [("C3", 2), ("G3", 2)], [("G3", 2), ("D3", 2)],
                [("D3", 2), ("A3", 2)], [("C3", 2), ("G3", 2)], [("G3", 2), ("D3", 2)], [("C3", 2), ("G3", 2)],
            ]),
            (2, 24, 58, [  # nylon guitar on the off-beats
                [("-", 1), ("E4 G4 C5", 1), ("-", 1), ("E4 G4 C5", 1)],
                [("-", 1), ("F4 A4 C5", 1), ("-", 1), ("F4 A4 C5", 1)],
                [("-", 1), ("E4 G4 C5", 1), ("-", 1), ("E4 G4 C5", 1)],
                [("-", 1), ("D4 G4 B4", 1), ("-", 1), ("D4 G4 B4", 1)],
                [("-", 1), ("D4 F4 A4", 1), ("-", 1), ("D4 F4 A4", 1)],
                [("-", 1), ("E4 G4 C5", 1), ("-", 1), ("E4 G4 C5", 1)],
                [("-", 1), ("D4 G4 B4", 1), ("-", 1), ("D4 F4 B4", 1)],
                [("-", 1), ("E4 G4 C5", 1), ("-", 1), ("E4 G4 C5", 1)],
            ]),
            (DRUMS, None, 60, [[("kick", 1), ("shaker", 0.5), ("shaker", 0.5), ("kick", 1), ("shaker", 0.5),
                                ("shaker", 0.5)]] * 8),
        ],
    },
    # Bedtime: a slow waltz on celesta over harp broken chords and a soft string pad.
    "lullaby": {
        "beats": 3, "tempo": 72, "tail": 1,
        "parts": [
            (0, 8, 100, [  # celesta
                [("E5", 2), ("G5", 1)], [("E5", 2), ("C5", 1)], [("D5", 2), ("E5", 1)], [("D5", 3)],
                [("C5", 2), ("E5", 1)], [("G5", 2), ("A5", 1)], [("G5", 1), ("F5", 1), ("D5", 1)], [("C5", 3)],
            ]),
            (1, 46, 80, [  # harp
                [("C3", 1), ("G3", 1), ("E4", 1)], [("A2", 1), ("E3", 1), ("C4", 1)],
                [("G2", 1), ("D3", 1), ("B3", 1)], [("G2", 1), ("D3", 1), ("F3", 1)],
                [("F2", 1), ("C3", 1), ("A3", 1)], [("C3", 1), ("G3", 1), ("E4", 1)],
                [("G2", 1), ("D3", 1), ("B3", 1)], [("C3", 1), ("G3", 1), ("E4", 1)],
            ]),
            (2, 49, 45, [  # slow strings
                [("C4 E4 G4", 3)], [("C4 E4 A4", 3)], [("B3 D4 G4", 3)], [("B3 D4 F4", 3)],
                [("A3 C4 F4", 3)], [("C4 E4 G4", 3)], [("B3 D4 G4", 3)], [("C4 E4 G4", 3)],
            ]),
        ],
    },
    # The jack-in-the-box: a music box turning a quick waltz.
    "music_box": {
        "beats": 3, "tempo": 90, "tail": 1,
        "parts": [
            (0, 10, 110, [
                [("G5", 0.5), ("C6", 0.5), ("E6", 0.5), ("C6", 0.5), ("G5", 0.5), ("C6", 0.5)],
                [("A5", 0.5), ("D6", 0.5), ("F6", 0.5), ("D6", 0.5), ("A5", 0.5), ("D6", 0.5)],
                [("G5", 0.5), ("B5", 0.5), ("D6", 0.5), ("F6", 0.5), ("E6", 0.5), ("D6", 0.5)],
                [("C6", 1), ("G5", 1), ("E5", 1)],
            ]),
            (1, 10, 85, [[("C4", 1), ("G4 C5", 2)], [("D4", 1), ("F4 A4", 2)], [("G3", 1), ("F4 B4", 2)],
                         [("C4", 1), ("E4 G4", 2)]]),
        ],
    },
    # The celebration: trumpets over brass, a timpani stroke and a cymbal on the last chord.
    "fanfare": {
        "beats": 4, "tempo": 150, "tail": 0,
        "parts": [
            (0, 56, 115, [[("G4", 1 / 3), ("C5", 1 / 3), ("E5", 1 / 3), ("G5", 3)]]),
            (1, 61, 90, [[("-", 1), ("C4 E4 G4", 3)]]),
            (2, 47, 100, [[("-", 1), ("C3", 3)]]),
            (DRUMS, None, 70, [[("-", 1), ("crash", 3)]]),
        ],
    },
}


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def midi_file(events, tempo_us):
    """A format-0 Standard MIDI File of (tick, order, bytes) events."""
    track = bytearray(vlq(0) + b"\xff\x51\x03" + tempo_us.to_bytes(3, "big"))
    now = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        track += vlq(tick - now) + data
        now = tick
    track += vlq(0) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def choose_bars(tune, length, loop):
    """Which of the tune's bars to play and at what tempo, so the bars fill `length` exactly. A
    tune that does not loop keeps its last bar (the cadence) and ends with a ringing tail."""
    bars_in_tune = len(tune["parts"][0][3])
    beats = tune["beats"]
    tail = 0 if loop else tune["tail"]
    nominal = 60.0 / tune["tempo"] * beats
    count = max(1, round(length / nominal) - tail)
    count = min(count, bars_in_tune) if not loop else count
    if loop:
        order = [i % bars_in_tune for i in range(count)]
    elif count >= bars_in_tune:
        order = list(range(bars_in_tune))
    else:
        order = list(range(count - 1)) + [bars_in_tune - 1]
    bar_seconds = length / (len(order) + tail)
    return order, bar_seconds


def events_for(tune, order, passes):
    ev = []
    beats = tune["beats"]
    bar_ticks = beats * PPQ
    for channel, program, volume, _ in tune["parts"]:
        if program is not None:
            ev.append((0, 0, bytes([0xC0 | channel, program])))
        ev.append((0, 0, bytes([0xB0 | channel, 7, volume])))
        ev.append((0, 0, bytes([0xB0 | channel, 91, 40])))  # a little room
    for p in range(passes):
        for slot, bar in enumerate(order):
            start = (p * len(order) + slot) * bar_ticks
            for channel, program, volume, bars in tune["parts"]:
                t = start
                for pitch, length in bars[bar % len(bars)]:
                    ticks = int(round(length * PPQ))
                    if pitch != "-":
                        notes = [DRUM_NOTES[pitch]] if program is None else [midi_note(n) for n in pitch.split()]
                        accent = 100 if t == start else 84
                        for n in notes:
                            ev.append((t, 2, bytes([0x90 | channel, n, accent])))
                            # Off a little before the next note so repeated notes restrike.
                            ev.append((t + max(1, ticks - 10), 1, bytes([0x80 | channel, n, 0])))
                    t += ticks
    return ev


def soundfont():
    for sf in SOUNDFONTS:
        if os.path.exists(sf):
            return sf
    raise RuntimeError("no General MIDI soundfont: install fluid-soundfont-gm (scripts/setup)")


def render(style, length, loop, work):
    """A WAV (22050 Hz mono) of the tune; for a loop, exactly `length` seconds whose end runs on
    into its start, taken from the middle of three passes so the notes ringing over the bar
    line and the reverb are there at the seam as they are in the middle."""
    tune = TUNES[style]
    order, bar_seconds = choose_bars(tune, length, loop)
    tempo_us = int(round(bar_seconds / tune["beats"] * 1e6))
    passes = 3 if loop else 1
    ev = events_for(tune, order, passes)
    bars_total = len(order) * passes + (0 if loop else tune["tail"]) + 1
    # A silent controller at the very end keeps fluidsynth playing through the ringing tail.
    ev.append((bars_total * tune["beats"] * PPQ, 3, bytes([0xB0, 64, 0])))
    mid = os.path.join(work, "tune.mid")
    with open(mid, "wb") as f:
        f.write(midi_file(ev, tempo_us))
    stereo = os.path.join(work, "tune_stereo.wav")
    run(["fluidsynth", "-ni", "-q", "-g", "0.7", "-r", str(RATE), "-F", stereo, soundfont(), mid], cwd=work)
    out = os.path.join(work, "tune.wav")
    if loop:
        seconds = tempo_us * tune["beats"] * len(order) / 1e6
        cut = ["trim", f"{seconds:.6f}", f"{seconds:.6f}"]
    else:
        cut = ["trim", "0", f"{length:.4f}", "fade", "t", "0", f"{length:.4f}", f"{min(0.6, length / 4):.3f}"]
    # A gentle roll-off above 6 kHz keeps the plucks and shakers round rather than glassy.
    run(["sox", stereo, "-r", str(RATE), "-c", "1", "-b", "16", out] + cut + ["lowpass", "-2", "6500"])
    return out
