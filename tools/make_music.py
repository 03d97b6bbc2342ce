#!/usr/bin/python3
"""Compose and write the game's music, and the small audio test fixtures.

Run from anywhere:
    /usr/bin/python3 tools/make_music.py             # the tracks in quindle/music/
    /usr/bin/python3 tools/make_music.py --fixtures  # tests/fixtures/audio/ only
    /usr/bin/python3 tools/make_music.py --all       # both
Needs Debian's python3 (standard library only), lame and vorbis-tools (oggenc).
Helpers beside it: audio_dsp.py, instruments.py, protracker_mod.py.

The tracks, all our own, each loops cleanly onto its own start (the last
bar leads back to the first and the reverb tail is folded onto the opening):
  dice-lounge.mp3  "Felt Table Swing" by "Quindle Band": medium swing with
                   vibraphone, electric piano, walking bass and brushes.
                   MP3 with an ID3v1 tag, so the player shows the tag.
  late-waltz.mp3   a slow jazz waltz with a music-box bell; MP3 with no tag,
                   so the player shows its file name.
  felt-bossa.ogg   a bossa nova with nylon guitar and a soft chip lead.
  hold-fives.mod   a 4-channel ProTracker tune with shuffled chip drums,
                   arpeggio chords and 8-bit samples made here.
Everything renders at 22050 Hz, the rate the game's mixer runs at.

The fixtures (tests/fixtures/audio/), each about a second of a little chime:
  tagged.mp3       ID3v1 tag, title "A Very Long Song Title" (over 16
                   characters, to test that the display keeps 16) and
                   artist "Fixture Band".
  short-title.mp3  ID3v1 tag with the title "Short Tune" (under 16
                   characters: shown whole) and artist "Fixture Band".
  untagged.mp3     no tag at all: the display falls back to the file name.
  short.ogg        Ogg Vorbis that loads, plays and ends.
  short.mod        a one-pattern ProTracker module that ends after 2 s.
  module-<flow>.mod
                   a tone (a 32-byte cycle at C-2, period 428: 258.97 Hz at
                   the Amiga's PAL clock) held from the first row, at speed 2
                   and tempo 150 (a row lasts 1/30 s), in modules whose songs
                   end as players find their end: jump-back (three patterns,
                   the third jumping back to the second at its row 32: 161
                   rows), pattern-loop (rows 16 to 31 played three times, then
                   the song's end: 96 rows), ends-at-start (two patterns, the
                   last row jumping to the first: 128 rows) and jump-past-end
                   (two patterns, a jump past the order list at row 20 of the
                   second: 85 rows).
  lowrate.mp3      the chime at 11025 Hz, below the mixer's 22050 Hz, and
  highrate.mp3     at 44100 Hz, above it: both play at the chime's pitch.
  tone-<rate>-<mono|stereo>-<cbr|vbr>[-noxing][-id3v2][-id3v1].mp3
                   half a second of a 440 Hz tone (in stereo files the right
                   channel holds 660 Hz) at every MPEG rate from 8000 to
                   48000 Hz, in mono and stereo, with a constant or variable
                   bit rate, with or without the Xing/Info header that gives
                   the exact length, some behind an ID3v2 tag or before an
                   ID3v1 tag: the tests hear each at its pitch and length.
  tone-<rate>-<mono|stereo>.ogg
                   the same tones as Ogg Vorbis, at 48000, 44100 and 11025 Hz;
                   tone-22050-three-channels.ogg with the two tones left and
                   right of a silent centre; chained-48000-then-11025.ogg two
                   stereo tone streams one after the other in one file.
  bench-second.mp3 one second of full-band music (chords, bass and hi-hat) at
  bench-second.ogg 44100 Hz stereo, 128 kbit/s, as MP3 and as Ogg Vorbis: what
                   `make bench` decodes to compare the two; bench-second-48k.mp3
  bench-second-48k.ogg and bench-second-32k-mono.mp3 the same at 48000 Hz
                   and at 32000 Hz in mono (64 kbit/s), whose rates the game
                   converts itself.
Tag fields are padded with NUL bytes, so titles carry no trailing spaces.

All randomness has fixed seeds and the encoders are given fixed settings
(and oggenc a fixed stream serial), so re-running gives the same bytes.
"""

import argparse
import math
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import audio_dsp as dsp  # noqa: E402
import instruments as ins  # noqa: E402
import protracker_mod as mod  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
MUSIC_DIR = ROOT / "quindle" / "music"
FIXTURE_DIR = ROOT / "tests" / "fixtures" / "audio"

PEAK_DBFS = -3.0
OGG_SERIAL = 0x51D1


# ---------------------------------------------------------------------------
# Arranging: beats to samples, a stereo mix with a reverb send, seamless loop

class Arrangement:
    def __init__(self, bpm, beats_per_bar, bars, swing=0.5, seed=1):
        self.beat_seconds = 60.0 / bpm
        self.beats_per_bar = beats_per_bar
        self.loop_seconds = bars * beats_per_bar * self.beat_seconds
        # swing: where the off-beat eighth falls within the beat (0.5 = even)
        self.swing = swing
        self.rng = random.Random(seed)
        n = int((self.loop_seconds + 3.0) * dsp.RATE)
        self.left = [0.0] * n
        self.right = [0.0] * n
        self.send = [0.0] * n

    def time(self, beat):
        whole = math.floor(beat)
        frac = beat - whole
        s = self.swing
        frac = frac * 2.0 * s if frac < 0.5 else s + (frac - 0.5) * 2.0 * (1.0 - s)
        return (whole + frac) * self.beat_seconds

    def span(self, beat, length, gate=0.95):
        return max(0.03, (self.time(beat + length) - self.time(beat)) * gate)

    def place(self, buf, beat, gain=1.0, pan=0.0, reverb=0.2, jitter=0.003,
              offset=0.0):
        """Put a rendered note into the mix; pan -1 (left) .. 1 (right)."""
        t = self.time(beat) + offset + self.rng.uniform(-jitter, jitter)
        start = max(0, int(t * dsp.RATE))
        angle = (pan + 1.0) * math.pi / 4.0
        lg, rg = math.cos(angle) * gain, math.sin(angle) * gain
        left, right, send = self.left, self.right, self.send
        end = min(len(left), start + len(buf))
        for i in range(start, end):
            x = buf[i - start]
            left[i] += x * lg
            right[i] += x * rg
            send[i] += x * gain * reverb

    def mixdown(self, room=0.78):
        wet_l, wet_r = dsp.Reverb(room=room).process(self.send)
        left = [a + b for a, b in zip(self.left, wet_l)]
        right = [a + b for a, b in zip(self.right, wet_r)]
        # Gentle high-pass: keeps sub-bass rumble out of small speakers.
        left = dsp.one_pole_highpass(left, 30.0)
        right = dsp.one_pole_highpass(right, 30.0)
        # Fold everything after the loop point back onto the start, so the
        # last bar's ring-out sounds under the first bar and the file can
        # be played again straight after itself without a seam. Every
        # effect runs before the fold, so their ring-out folds over too.
        n = int(round(self.loop_seconds * dsp.RATE))
        for buf in (left, right):
            for i in range(n, len(buf)):
                buf[i - n] += buf[i]
            del buf[n:]
        return dsp.normalise([left, right], PEAK_DBFS)


def strum(arr, instrument, notes, beat, length, vel, gain, pan, reverb,
          spread=0.007):
    """A chord, its notes a few milliseconds apart, low to high."""
    dur = arr.span(beat, length)
    for k, note in enumerate(notes):
        arr.place(instrument(dsp.midi_hz(note), dur, vel), beat, gain, pan,
                  reverb, offset=k * spread)


def nearest_octave(pitch_class_note, target, low, high):
    """The octave of a note that lies closest to target within low..high."""
    best = None
    for n in range(pitch_class_note % 12, high + 1, 12):
        if n >= low and (best is None or abs(n - target) < abs(best - target)):
            best = n
    return best


def segments(progression):
    """Flatten bars of (chord, beats) into (start beat, chord, beats)."""
    out, beat = [], 0.0
    for bar in progression:
        for chord, beats in bar:
            out.append((beat, chord, beats))
            beat += beats
    return out


# ---------------------------------------------------------------------------
# Track: "Felt Table Swing" (dice-lounge.mp3)

SWING_CHORDS = {
    # name: (bass root, chord tones in semitones, electric piano voicing)
    "Fmaj9": (41, (0, 4, 7, 11), (52, 55, 57, 60)),
    "D13": (38, (0, 4, 7, 10), (54, 59, 60, 64)),
    "Gm9": (43, (0, 3, 7, 10), (53, 57, 58, 62)),
    "C13": (36, (0, 4, 7, 10), (52, 57, 58, 62)),
    "Am9": (45, (0, 3, 7, 10), (55, 59, 60, 64)),
    "Bbmaj9": (46, (0, 4, 7, 11), (53, 57, 60, 62)),
    "Eb9": (39, (0, 4, 7, 10), (55, 58, 61, 65)),
}

SWING_FORM = [
    [("Fmaj9", 4)], [("D13", 4)], [("Gm9", 4)], [("C13", 4)],
    [("Am9", 2), ("D13", 2)], [("Gm9", 2), ("C13", 2)],
    [("Fmaj9", 2), ("D13", 2)], [("Gm9", 2), ("C13", 2)],
    [("Bbmaj9", 4)], [("Eb9", 4)], [("Am9", 4)], [("D13", 4)],
    [("Gm9", 4)], [("C13", 4)],
    [("Fmaj9", 2), ("D13", 2)], [("Gm9", 2), ("C13", 2)],
]

# (beat, length in beats, MIDI note)
SWING_MELODY = [
    (0.0, 0.5, 69), (0.5, 0.5, 72), (1.0, 2.0, 76), (3.0, 0.5, 74), (3.5, 0.5, 72),
    (4.0, 1.5, 71), (5.5, 0.5, 69), (6.0, 1.0, 66), (7.0, 1.0, 69),
    (8.0, 0.5, 70), (8.5, 0.5, 74), (9.0, 2.0, 77), (11.0, 0.5, 76), (11.5, 0.5, 74),
    (12.0, 1.5, 76), (13.5, 0.5, 72), (14.0, 1.0, 70), (15.0, 1.0, 69),
    (16.0, 1.0, 72), (17.0, 1.0, 71), (18.0, 1.0, 72), (19.0, 1.0, 66),
    (20.0, 0.5, 67), (20.5, 0.5, 70), (21.0, 1.0, 74), (22.0, 1.0, 76), (23.0, 1.0, 72),
    (24.0, 2.0, 69), (26.0, 1.0, 72), (27.0, 1.0, 69),
    (28.0, 1.0, 70), (29.0, 1.0, 67), (30.0, 1.0, 64), (31.0, 0.5, 67), (31.5, 0.5, 69),
    (32.0, 0.5, 74), (32.5, 0.5, 72), (33.0, 2.0, 69), (35.0, 1.0, 65),
    (36.0, 1.5, 67), (37.5, 0.5, 70), (38.0, 1.0, 73), (39.0, 1.0, 72),
    (40.0, 1.0, 72), (41.0, 0.5, 71), (41.5, 0.5, 69), (42.0, 2.0, 67),
    (44.0, 1.0, 66), (45.0, 0.5, 69), (45.5, 0.5, 72), (46.0, 2.0, 71),
    (48.0, 0.5, 70), (48.5, 0.5, 69), (49.0, 1.0, 70), (50.0, 1.0, 74), (51.0, 1.0, 77),
    (52.0, 1.5, 76), (53.5, 0.5, 74), (54.0, 1.0, 70), (55.0, 1.0, 72),
    (56.0, 1.0, 69), (57.0, 1.0, 72), (58.0, 0.5, 72), (58.5, 0.5, 71), (59.0, 1.0, 66),
    (60.0, 1.0, 67), (61.0, 1.0, 70), (62.0, 1.0, 67), (63.0, 0.5, 64), (63.5, 0.5, 67),
]


def walking_bass(arr, chords, form, rng, gain):
    """Quarter notes: root first, chord tones between, a half-step lead-in."""
    segs = segments(form)
    total = sum(b for _, _, b in segs)
    prev = chords[segs[0][1]][0]
    for idx, (start, name, beats) in enumerate(segs):
        root, tones, _ = chords[name]
        nxt_root = chords[segs[(idx + 1) % len(segs)][1]][0]
        for b in range(int(beats)):
            beat = start + b
            if b == 0:
                note = nearest_octave(root, prev, 31, 50)
            elif b == beats - 1:
                target = nearest_octave(nxt_root, prev, 31, 50)
                note = target + rng.choice((-1, 1))
            else:
                options = [nearest_octave(root + t, prev, 31, 50) for t in tones[1:]]
                options = [o for o in options if o != prev]
                note = min(options, key=lambda o: abs(o - prev) + rng.uniform(0, 4))
            vel = 0.8 if b % 2 == 0 else 0.7
            arr.place(ins.upright_bass(dsp.midi_hz(note), arr.span(beat, 1.0, 0.9),
                                       vel), beat % total, gain, 0.0, 0.08)
            prev = note


def compose_swing():
    arr = Arrangement(bpm=112, beats_per_bar=4, bars=16, swing=0.64, seed=7)
    rng = random.Random(71)

    walking_bass(arr, SWING_CHORDS, SWING_FORM, rng, gain=0.27)

    full_bar = ([(0.0, 1.4), (2.5, 1.0)], [(0.0, 0.6), (1.5, 1.5)],
                [(0.5, 1.0), (2.0, 0.5), (3.5, 0.45)], [(1.5, 0.5), (2.5, 1.3)])
    half_bar = ([(0.0, 0.9)], [(0.5, 1.2)], [(0.0, 0.45), (1.5, 0.45)])
    for start, name, beats in segments(SWING_FORM):
        voicing = SWING_CHORDS[name][2]
        for off, length in rng.choice(full_bar if beats == 4 else half_bar):
            strum(arr, ins.epiano, voicing, start + off, length,
                  rng.uniform(0.35, 0.5), 0.14, -0.3, 0.25)

    for beat, length, note in SWING_MELODY:
        arr.place(ins.vibes(dsp.midi_hz(note), arr.span(beat, length, 0.9),
                            rng.uniform(0.55, 0.7)), beat, 0.36, 0.2, 0.32)

    for bar in range(16):
        b0 = bar * 4
        for off, vel in ((0, 0.5), (1, 0.6), (1.5, 0.35), (2, 0.5), (3, 0.6), (3.5, 0.35)):
            arr.place(ins.ride(vel, rng), b0 + off, 0.35, 0.35, 0.2)
        for off in (1, 3):
            arr.place(ins.hat(0.5, rng), b0 + off, 0.18, -0.25, 0.1)
            arr.place(ins.brush(0.5, rng), b0 + off - 0.1, 0.25, 0.1, 0.25)
        for off in (0, 2):
            arr.place(ins.kick(0.5), b0 + off, 0.3, 0.0, 0.05)
    return arr.mixdown()


# ---------------------------------------------------------------------------
# Track: late-waltz.mp3

WALTZ_CHORDS = {
    "Dmaj7": (38, (0, 4, 7, 11), (54, 57, 61)),
    "Bm7": (35, (0, 3, 7, 10), (54, 57, 62)),
    "Em7": (40, (0, 3, 7, 10), (55, 59, 62)),
    "A7": (33, (0, 4, 7, 10), (55, 61, 64)),
    "F#m7": (42, (0, 3, 7, 10), (57, 61, 64)),
    "Gmaj7": (43, (0, 4, 7, 11), (54, 59, 62)),
    "Gm6": (43, (0, 3, 7, 9), (55, 58, 64)),
    "B7": (35, (0, 4, 7, 10), (54, 57, 63)),
}

WALTZ_FORM = ["Dmaj7", "Bm7", "Em7", "A7", "Dmaj7", "F#m7", "Gmaj7", "A7",
              "Gmaj7", "Gm6", "F#m7", "B7", "Em7", "A7", "Dmaj7", "A7"]

WALTZ_MELODY = [
    (0, 2, 78), (2, 1, 76),
    (3, 1.5, 74), (4.5, 0.5, 73), (5, 1, 74),
    (6, 2, 79), (8, 1, 78),
    (9, 3, 76),
    (12, 1, 81), (13, 1, 78), (14, 1, 73),
    (15, 1.5, 76), (16.5, 0.5, 73), (17, 1, 69),
    (18, 2, 71), (20, 1, 74),
    (21, 2, 73), (23, 1, 76),
    (24, 2, 78), (26, 1, 79),
    (27, 2, 76), (29, 1, 70),
    (30, 1.5, 73), (31.5, 0.5, 76), (32, 1, 81),
    (33, 2, 78), (35, 1, 75),
    (36, 2, 79), (38, 1, 74),
    (39, 1, 73), (40, 1, 76), (41, 1, 79),
    (42, 3, 78),
    (45, 1, 76), (46, 1, 73), (47, 1, 69),
]


def compose_waltz():
    arr = Arrangement(bpm=108, beats_per_bar=3, bars=16, swing=0.58, seed=3)
    rng = random.Random(33)
    prev = 38
    for bar, name in enumerate(WALTZ_FORM):
        root, tones, voicing = WALTZ_CHORDS[name]
        b0 = bar * 3
        note = nearest_octave(root, prev, 33, 50)
        arr.place(ins.upright_bass(dsp.midi_hz(note), arr.span(b0, 1.6), 0.8),
                  b0, 0.3, 0.0, 0.1)
        if bar % 2 == 1:
            fifth = nearest_octave(root + 7, note, 33, 52)
            arr.place(ins.upright_bass(dsp.midi_hz(fifth), arr.span(b0 + 2, 0.9),
                                       0.6), b0 + 2, 0.26, 0.0, 0.1)
        prev = note
        for off in (1, 2):
            strum(arr, ins.epiano, voicing, b0 + off, 0.8,
                  rng.uniform(0.3, 0.4) * (1.0 if off == 1 else 0.85), 0.16, -0.25, 0.3)
        arr.place(ins.kick(0.4), b0, 0.25, 0.0, 0.05)
        for off in (1, 2):
            arr.place(ins.brush(0.4, rng, 0.18), b0 + off - 0.08, 0.2, 0.15, 0.3)
        arr.place(ins.ride(0.35, rng), b0 + 2.5, 0.3, 0.35, 0.25)

    for beat, length, note in WALTZ_MELODY:
        vel = rng.uniform(0.55, 0.7)
        arr.place(ins.celesta(dsp.midi_hz(note), arr.span(beat, length, 0.9), vel),
                  beat, 0.4, -0.12, 0.38)
        # The bell is doubled an octave up, very softly: the music-box sparkle.
        arr.place(ins.celesta(dsp.midi_hz(note + 12), arr.span(beat, length, 0.5),
                              vel * 0.5), beat, 0.08, -0.3, 0.45)
    return arr.mixdown(room=0.82)


# ---------------------------------------------------------------------------
# Track: felt-bossa.ogg

BOSSA_CHORDS = {
    "Dm9": (38, (0, 3, 7, 10), (53, 57, 60, 64)),
    "G13": (43, (0, 4, 7, 10), (53, 57, 59, 64)),
    "Cmaj9": (36, (0, 4, 7, 11), (52, 55, 59, 62)),
    "A7b13": (45, (0, 4, 7, 10), (55, 61, 65)),
    "A7": (45, (0, 4, 7, 10), (55, 61, 64)),
    "Em7": (40, (0, 3, 7, 10), (55, 59, 62, 66)),
    "Fmaj9": (41, (0, 4, 7, 11), (52, 55, 57, 60)),
    "Bb9": (46, (0, 4, 7, 10), (56, 60, 62, 65)),
}

BOSSA_FORM = [
    [("Dm9", 4)], [("G13", 4)], [("Cmaj9", 4)], [("A7b13", 4)],
    [("Dm9", 4)], [("G13", 4)], [("Em7", 2), ("A7", 2)], [("Dm9", 2), ("G13", 2)],
    [("Fmaj9", 4)], [("Bb9", 4)], [("Em7", 4)], [("A7", 4)],
    [("Dm9", 4)], [("G13", 4)], [("Cmaj9", 2), ("A7b13", 2)], [("Dm9", 2), ("G13", 2)],
]

BOSSA_MELODY = [
    (0.0, 0.5, 69), (0.5, 0.5, 72), (1.0, 1.5, 76), (2.5, 1.5, 74),
    (4.0, 0.5, 76), (4.5, 1.0, 77), (5.5, 2.5, 76),
    (8.0, 1.0, 74), (9.0, 1.0, 71), (10.0, 2.0, 67),
    (12.0, 0.5, 73), (12.5, 0.5, 76), (13.0, 1.5, 77), (14.5, 1.5, 76),
    (16.0, 1.5, 72), (17.5, 0.5, 69), (18.0, 1.0, 65), (19.0, 1.0, 69),
    (20.0, 1.5, 71), (21.5, 0.5, 74), (22.0, 2.0, 76),
    (24.0, 1.0, 74), (25.0, 1.0, 71), (26.0, 1.0, 73), (27.0, 1.0, 76),
    (28.0, 1.5, 77), (29.5, 0.5, 76), (30.0, 1.0, 74), (31.0, 1.0, 71),
    (32.0, 0.5, 72), (32.5, 0.5, 76), (33.0, 1.5, 79), (34.5, 1.5, 76),
    (36.0, 1.0, 74), (37.0, 0.5, 72), (37.5, 0.5, 68), (38.0, 2.0, 70),
    (40.0, 1.5, 71), (41.5, 0.5, 74), (42.0, 1.0, 79), (43.0, 1.0, 78),
    (44.0, 2.0, 76), (46.0, 1.0, 73), (47.0, 1.0, 69),
    (48.0, 1.5, 76), (49.5, 0.5, 74), (50.0, 1.0, 72), (51.0, 1.0, 69),
    (52.0, 1.0, 71), (53.0, 1.0, 74), (54.0, 1.5, 76), (55.5, 0.5, 77),
    (56.0, 1.5, 76), (57.5, 0.5, 74), (58.0, 1.0, 73), (59.0, 1.0, 69),
    (60.0, 1.0, 72), (61.0, 1.0, 69), (62.0, 1.0, 71), (63.0, 1.0, 67),
]


def chord_at(segs, beat):
    for start, name, beats in segs:
        if start <= beat < start + beats:
            return name
    return segs[0][1]


def compose_bossa():
    arr = Arrangement(bpm=126, beats_per_bar=4, bars=16, swing=0.5, seed=5)
    rng = random.Random(55)
    segs = segments(BOSSA_FORM)
    total = 64.0

    # Bass: root and fifth with the pushes on the "and"s.
    prev = 38
    for start, name, beats in segs:
        root = nearest_octave(BOSSA_CHORDS[name][0], prev, 33, 48)
        fifth = root + 7 if root + 7 <= 50 else root - 5
        pattern = [(0.0, 1.45, root), (1.5, 0.45, fifth)]
        if beats == 4:
            pattern += [(2.0, 1.45, fifth), (3.5, 0.45, root)]
        for off, length, note in pattern:
            arr.place(ins.upright_bass(dsp.midi_hz(note), arr.span(start + off, length),
                                       0.75), start + off, 0.26, 0.0, 0.08)
        prev = root

    # Guitar: the two-bar comping figure; a hit on the last "and" of a bar
    # takes the next bar's chord early, as a bossa guitarist would.
    figure = ([0.0, 1.0, 2.5, 3.5], [0.5, 2.0, 3.0])
    for bar in range(16):
        for off in figure[bar % 2]:
            beat = bar * 4 + off
            name = chord_at(segs, (beat + 0.5) % total if off == 3.5 else beat)
            notes = BOSSA_CHORDS[name][2]
            dur = arr.span(beat, 0.5 if off % 1 else 0.9)
            vel = rng.uniform(0.5, 0.62)
            for k, note in enumerate(notes):
                arr.place(ins.pluck(dsp.midi_hz(note), dur, vel, rng), beat, 0.2,
                          -0.3, 0.22, offset=k * 0.009)

    for beat, length, note in BOSSA_MELODY:
        arr.place(ins.soft_square(dsp.midi_hz(note), arr.span(beat, length, 0.88),
                                  rng.uniform(0.5, 0.6)), beat, 0.36, 0.2, 0.35)

    clave = ([0.0, 1.5, 3.0], [1.0, 2.0])
    for bar in range(16):
        b0 = bar * 4
        for off in clave[bar % 2]:
            arr.place(ins.rim(0.6), b0 + off, 0.3, -0.15, 0.15)
        for e in range(8):
            arr.place(ins.shaker(0.5 if e % 2 else 0.3, rng), b0 + e * 0.5, 0.35, 0.4, 0.1)
        for off in (0.0, 2.0):
            arr.place(ins.kick(0.45), b0 + off, 0.3, 0.0, 0.05)
        arr.place(ins.kick(0.25), b0 + 1.5, 0.3, 0.0, 0.05)
    return arr.mixdown()


# ---------------------------------------------------------------------------
# Track: hold-fives.mod (ProTracker, four channels)

MOD_RATE_C3 = mod.playback_rate(24)  # the drums are made to be played at C-3


def cycle(shape, length):
    return [shape(2.0 * math.pi * i / length) for i in range(length)]


def mod_samples():
    def soft_square(x):
        return (math.sin(x) + 0.3 * math.sin(3 * x) + 0.12 * math.sin(5 * x)
                + 0.05 * math.sin(7 * x) + 0.1 * math.sin(2 * x)) / 1.25

    def triangle(x):
        t = (x / (2.0 * math.pi)) % 1.0
        tri = 4.0 * t - 1.0 if t < 0.5 else 3.0 - 4.0 * t
        return 0.85 * tri + 0.15 * math.sin(x)

    lead = mod.Sample("lead", mod.to_signed8(cycle(soft_square, 32)), volume=48,
                      finetune=1, loop_start=0, loop_length=32)

    # The chord pluck plays once and dies away, the bright part first.
    pluck = [0.0, 0.0]
    for i in range(6000):
        x = 2.0 * math.pi * (i % 32) / 32.0
        bright = math.exp(-i / 700.0)
        pluck.append(((1.0 - bright) * math.sin(x) + bright * soft_square(x))
                     * math.exp(-i / 1800.0) * 0.95)
    pluck = mod.Sample("pluck", mod.to_signed8(pluck), volume=34, finetune=1)

    bass = mod.Sample("bass", mod.to_signed8(cycle(triangle, 64)), volume=62,
                      finetune=1, loop_start=0, loop_length=64)

    rate = MOD_RATE_C3
    rng = random.Random(404)
    kick = [0.0, 0.0]
    ph = 0.0
    for i in range(int(0.2 * rate)):
        t = i / rate
        ph += 2.0 * math.pi * (50.0 + 110.0 * math.exp(-t / 0.025)) / rate
        kick.append(math.sin(ph) * math.exp(-t / 0.07) * min(1.0, i / 8.0))
    snare = [0.0, 0.0]
    lp = 0.0
    for i in range(int(0.16 * rate)):
        t = i / rate
        lp = 0.55 * lp + 0.45 * rng.uniform(-1.0, 1.0)
        snare.append((0.7 * lp * math.exp(-t / 0.05)
                      + 0.35 * math.sin(2.0 * math.pi * 190.0 * t) * math.exp(-t / 0.03))
                     * min(1.0, i / 6.0))
    hat = [0.0, 0.0]
    prev = 0.0
    for i in range(int(0.05 * rate)):
        x = rng.uniform(-1.0, 1.0)
        hat.append((x - prev) * 0.5 * math.exp(-i / (0.012 * rate)))
        prev = x
    return [lead, pluck, bass,
            mod.Sample("kick", mod.to_signed8(kick), volume=64),
            mod.Sample("snare", mod.to_signed8(snare), volume=44),
            mod.Sample("hat", mod.to_signed8(hat), volume=28)]


LEAD, PLUCK, BASS, KICK, SNARE, HAT = range(1, 7)
CH_LEAD, CH_BASS, CH_CHORD, CH_DRUM = range(4)

# (chord root MIDI note, arpeggio: 0x47 major, 0x37 minor) per half bar
MOD_CHORDS = {"G": (55, 0x47), "Em": (64, 0x37), "C": (60, 0x47), "D": (62, 0x47),
              "Am": (57, 0x37), "Bm": (59, 0x37)}
MOD_FORM = [
    ["G", "G"], ["Em", "Em"], ["C", "C"], ["D", "D"],
    ["G", "G"], ["Em", "Em"], ["Am", "Am"], ["D", "D"],
    ["C", "C"], ["Bm", "Bm"], ["Am", "Am"], ["D", "D"],
    ["C", "C"], ["D", "D"], ["Bm", "Em"], ["Am", "D"],
]
# bar: [(row, length in rows, MIDI note)], 16 rows to the bar
MOD_MELODY = [
    [(0, 4, 71), (4, 2, 74), (6, 2, 71), (8, 4, 67), (12, 4, 69)],
    [(0, 6, 71), (6, 2, 67), (8, 4, 64), (12, 2, 67), (14, 2, 71)],
    [(0, 4, 72), (4, 4, 76), (8, 2, 74), (10, 2, 72), (12, 4, 67)],
    [(0, 8, 69), (8, 4, 66), (12, 4, 62)],
    [(0, 4, 71), (4, 2, 74), (6, 2, 71), (8, 4, 79), (12, 4, 78)],
    [(0, 4, 76), (4, 4, 71), (8, 4, 67), (12, 4, 71)],
    [(0, 6, 72), (6, 2, 71), (8, 4, 69), (12, 4, 64)],
    [(0, 4, 66), (4, 4, 69), (8, 4, 72), (12, 4, 74)],
    [(0, 8, 76), (8, 2, 74), (10, 2, 72), (12, 4, 67)],
    [(0, 8, 74), (8, 2, 71), (10, 2, 74), (12, 4, 78)],
    [(0, 6, 76), (6, 2, 74), (8, 4, 72), (12, 4, 69)],
    [(0, 8, 66), (8, 4, 69), (12, 2, 72), (14, 2, 74)],
    [(0, 4, 76), (4, 4, 72), (8, 4, 67), (12, 4, 72)],
    [(0, 4, 74), (4, 4, 78), (8, 8, 81)],
    [(0, 4, 78), (4, 4, 74), (8, 4, 71), (12, 4, 67)],
    [(0, 4, 72), (4, 4, 69), (8, 4, 66), (12, 4, 69)],
]


def lead_note(midi):
    return midi - 48  # the 32-byte cycle plays C4 at C-2


def bass_note(midi):
    return midi - 36  # the 64-byte cycle plays C3 at C-2


def compose_mod():
    m = mod.Module("hold the fives", samples=mod_samples())
    for p in range(4):
        pat = m.new_pattern()
        for local_bar in range(4):
            bar = p * 4 + local_bar
            r0 = local_bar * 16

            # Melody: long notes get a touch of vibrato, a rest gets a cut.
            melody = MOD_MELODY[bar]
            starts = {row for row, _, _ in melody}
            for row, length, note in melody:
                pat[r0 + row][CH_LEAD] = mod.Cell(lead_note(note), LEAD)
                if length >= 4:
                    for r in range(row + 2, row + length):
                        pat[r0 + r][CH_LEAD] = mod.Cell(effect=0x4, param=0x43)
                end = row + length
                if end < 16 and end not in starts:
                    pat[r0 + end][CH_LEAD] = mod.Cell(effect=0xC, param=0)

            # Chords: a pluck on every beat, arpeggiated on every row.
            for half, name in enumerate(MOD_FORM[bar]):
                root, arp = MOD_CHORDS[name]
                for r in range(half * 8, half * 8 + 8):
                    sample = PLUCK if r % 4 == 0 else 0
                    note = lead_note(root) if r % 4 == 0 else None
                    pat[r0 + r][CH_CHORD] = mod.Cell(note, sample, 0x0, arp)

            # Bass: root, root, fifth, octave, fifth; short notes cut early.
            root = MOD_CHORDS[MOD_FORM[bar][0]][0] - 12
            while root > 47:
                root -= 12
            for row, off, cut in ((0, 0, 3), (6, 0, 0), (8, 7, 3), (12, 12, 0), (14, 7, 0)):
                cell = mod.Cell(bass_note(root + off), BASS)
                if cut:
                    cell.effect, cell.param = 0xE, 0xC0 | cut
                pat[r0 + row][CH_BASS] = cell

            # Drums, and the shuffle: rows alternate 7 and 5 ticks.
            hits = {0: KICK, 4: SNARE, 8: KICK, 12: SNARE, 2: HAT, 6: HAT, 10: HAT, 14: HAT}
            if local_bar == 3:
                hits.update({10: KICK, 13: SNARE, 15: SNARE})
            for r in range(16):
                sample = hits.get(r, 0)
                pat[r0 + r][CH_DRUM] = mod.Cell(24 if sample else None, sample,
                                                 0xF, 7 if r % 2 == 0 else 5)
        if p == 0:
            # Tempo on the very first row, so a restart always sets it again.
            pat[0][CH_BASS].effect, pat[0][CH_BASS].param = 0xF, 118
    m.order = [0, 1, 2, 3]
    return m.to_bytes()


# ---------------------------------------------------------------------------
# Fixtures

def chime(seconds=1.0):
    """About a second of three bell notes: enough to load, play and end."""
    out = [0.0] * int(seconds * dsp.RATE)
    for k, note in enumerate((72, 76, 79)):
        start = int(k * 0.2 * dsp.RATE)
        dsp.add_into(out, ins.vibes(dsp.midi_hz(note), 0.3, 0.6), start)
    dsp.fade_out(out, 0.1)
    return dsp.normalise([out], PEAK_DBFS)


def compose_fixture_mod():
    m = mod.Module("short fixture", samples=mod_samples()[:1])
    pat = m.new_pattern()
    for row, note in ((0, 60), (4, 64), (8, 67), (12, 72)):
        pat[row][0] = mod.Cell(lead_note(note), LEAD)
    pat[15][0] = mod.Cell(effect=0xD, param=0)  # break off after 16 rows: ~2 s
    m.order = [0]
    return m.to_bytes()


# The modules the player's tests time and tune: (name, patterns, order, and the
# flow effects as (pattern, row, effect, parameter), on channel 1).
FLOW_MODULES = (
    ("module-jump-back.mod", 3, [0, 1, 2], [(2, 32, 0xB, 1)]),
    ("module-pattern-loop.mod", 1, [0], [(0, 16, 0xE, 0x60), (0, 31, 0xE, 0x62)]),
    ("module-ends-at-start.mod", 2, [0, 1], [(1, 63, 0xB, 0)]),
    ("module-jump-past-end.mod", 2, [0, 1], [(1, 20, 0xB, 0x7F)]),
)


def compose_flow_mod(patterns, order, effects):
    cycle = [int(round(100 * math.sin(2 * math.pi * i / 32))) for i in range(32)]
    tone = mod.Sample("tone", cycle * 8, loop_start=0, loop_length=256)
    m = mod.Module("flow", samples=[tone])
    for _ in range(patterns):
        m.new_pattern()
    m.patterns[0][0][0] = mod.Cell(12, 1)  # C-2, period 428
    m.patterns[0][0][2] = mod.Cell(effect=0xF, param=2)  # speed 2
    m.patterns[0][0][3] = mod.Cell(effect=0xF, param=150)  # tempo 150
    for pattern, row, effect, param in effects:
        m.patterns[pattern][row][1] = mod.Cell(effect=effect, param=param)
    m.order = order
    return m.to_bytes()


def make_flow_mods():
    for name, patterns, order, effects in FLOW_MODULES:
        path = FIXTURE_DIR / name
        path.write_bytes(compose_flow_mod(patterns, order, effects))
        report(path)


# ---------------------------------------------------------------------------
# Encoding and tags

def id3v1(title, artist, album="", year="", comment="", track=0, genre=255):
    """The 128-byte ID3v1.1 tag that goes at the very end of an MP3 file."""
    def field(text, size):
        raw = text.encode("latin-1")
        if len(raw) > size:
            raise ValueError("%r does not fit in %d bytes" % (text, size))
        return raw + b"\0" * (size - len(raw))
    return (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30)
            + field(year, 4) + field(comment, 28) + bytes([0, track, genre]))


def id3v2(title):
    """A small ID3v2.3 tag with a title frame, as taggers put at the start."""
    text = b"\0" + title.encode("latin-1")
    frame = b"TIT2" + len(text).to_bytes(4, "big") + b"\0\0" + text
    body = frame + b"\0" * 200  # padding, as taggers leave room to grow
    size = len(body)
    syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\3\0\0" + syncsafe + body


def run(cmd):
    subprocess.run(cmd, check=True)


def encode_mp3(channels, path, kbps, resample_khz="22.05", tag=None):
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        dsp.write_wav(wav, channels)
        mode = ["-m", "m"] if len(channels) == 1 else ["-m", "j"]
        run(["lame", "--quiet", "-q", "2", "-b", str(kbps), "--resample",
             resample_khz] + mode + [str(wav), str(path)])
    if tag:
        with open(path, "ab") as f:
            f.write(tag)


def encode_ogg(channels, path, quality, title, artist):
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        dsp.write_wav(wav, channels)
        run(["oggenc", "--quiet", "-q", str(quality), "--serial", str(OGG_SERIAL),
             "-t", title, "-a", artist, "-o", str(path), str(wav)])


def report(path):
    print("wrote %s (%d bytes)" % (path.relative_to(ROOT), path.stat().st_size))


def make_music():
    MUSIC_DIR.mkdir(parents=True, exist_ok=True)
    path = MUSIC_DIR / "dice-lounge.mp3"
    encode_mp3(compose_swing(), path, 56,
               tag=id3v1("Felt Table Swing", "Quindle Band", "Five Dice Lounge",
                         "2024", "made for Quindle", track=1, genre=8))
    report(path)

    path = MUSIC_DIR / "late-waltz.mp3"
    encode_mp3(compose_waltz(), path, 56)
    report(path)

    path = MUSIC_DIR / "felt-bossa.ogg"
    encode_ogg(compose_bossa(), path, 1, "Felt Bossa", "Quindle Band")
    report(path)

    path = MUSIC_DIR / "hold-fives.mod"
    path.write_bytes(compose_mod())
    report(path)


TONE_SECONDS = 0.5
TONE_HZ = (440.0, 660.0)  # left (and mono), right

# name: rate, channels, bit rate ("-b N") or quality ("-V N"), Xing header, ID3v2, ID3v1
TONES = [
    (48000, 2, ["-b", "64"], True, False, False),
    (44100, 2, ["-b", "64"], True, False, True),
    (44100, 1, ["-V", "7"], True, False, False),
    (44100, 2, ["-V", "7"], False, False, False),
    (32000, 1, ["-b", "32"], True, True, False),
    (32000, 2, ["-V", "7"], False, False, False),
    (24000, 2, ["-V", "7"], True, True, True),
    (22050, 1, ["-b", "24"], True, False, False),
    (22050, 2, ["-b", "32"], False, False, True),
    (16000, 1, ["-b", "16"], False, False, False),
    (16000, 2, ["-V", "7"], True, False, False),
    (12000, 2, ["-b", "16"], True, False, False),
    (11025, 1, ["-V", "7"], True, True, False),
    (8000, 1, ["-b", "8"], True, False, True),
    (8000, 2, ["-V", "7"], False, True, False),
]


def tone_name(rate, channels, quality, xing, v2, v1):
    return "tone-%d-%s-%s%s%s%s.mp3" % (
        rate, "mono" if channels == 1 else "stereo",
        "cbr" if quality[0] == "-b" else "vbr", "" if xing else "-noxing",
        "-id3v2" if v2 else "", "-id3v1" if v1 else "")


# Ogg Vorbis tones: rate, channels.
OGG_TONES = [(48000, 2), (44100, 1), (11025, 2)]


def ogg_tone_name(rate, channels):
    return "tone-%d-%s.ogg" % (rate, "mono" if channels == 1 else "stereo")


def encode_ogg_tone(path, rate, buffers, serial=OGG_SERIAL):
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        dsp.write_wav(wav, buffers, rate)
        run(["oggenc", "--quiet", "-q", "2", "--serial", str(serial), "-o", str(path),
             str(wav)])
    return path


def make_ogg_tone(rate, channels):
    return encode_ogg_tone(FIXTURE_DIR / ogg_tone_name(rate, channels), rate,
                           [tone(rate, hz) for hz in TONE_HZ[:channels]])


def make_odd_oggs():
    """Three channels (left, centre, right: the left and right tones, the centre silent), and two
    streams chained in one file, each at a rate of its own. A WAV file's three channels are left,
    right and centre; oggenc puts them in Vorbis's order, left, centre and right."""
    rate = 22050
    path = encode_ogg_tone(FIXTURE_DIR / "tone-22050-three-channels.ogg", rate,
                           [tone(rate, TONE_HZ[0]), tone(rate, TONE_HZ[1]),
                            [0.0] * int(round(TONE_SECONDS * rate))])
    report(path)
    with tempfile.TemporaryDirectory() as tmp:
        first = encode_ogg_tone(Path(tmp) / "first.ogg", 48000,
                                [tone(48000, hz) for hz in TONE_HZ])
        second = encode_ogg_tone(Path(tmp) / "second.ogg", 11025,
                                 [tone(11025, hz) for hz in TONE_HZ], OGG_SERIAL + 1)
        path = FIXTURE_DIR / "chained-48000-then-11025.ogg"
        path.write_bytes(first.read_bytes() + second.read_bytes())
    report(path)


def tone(rate, hz):
    """A steady sine with 10 ms ramps at both ends, so neither end clicks."""
    n = int(round(TONE_SECONDS * rate))
    ramp = int(0.01 * rate)
    out = []
    for i in range(n):
        gain = min(1.0, i / ramp, (n - 1 - i) / ramp)
        out.append(0.5 * gain * math.sin(2.0 * math.pi * hz * i / rate))
    return out


def make_tone(rate, channels, quality, xing, v2, v1):
    path = FIXTURE_DIR / tone_name(rate, channels, quality, xing, v2, v1)
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        dsp.write_wav(wav, [tone(rate, hz) for hz in TONE_HZ[:channels]], rate)
        mode = ["-m", "m"] if channels == 1 else ["-m", "s"]
        khz = "%g" % (rate / 1000.0)
        run(["lame", "--quiet", "-q", "2", "--resample", khz] + quality + mode
            + ([] if xing else ["-t"]) + [str(wav), str(path)])
    body = path.read_bytes()
    path.write_bytes((id3v2("Tone %d" % rate) if v2 else b"") + body
                     + (id3v1("Tone %d" % rate, "Fixture Band") if v1 else b""))
    return path


def bench_second(rate=44100):
    """A second of music that fills the band: two chords, a bass line, hi-hat."""
    rng = random.Random(9)
    n = rate
    left, right = [0.0] * n, [0.0] * n
    for half, chord in enumerate(((60, 64, 67, 71), (57, 60, 64, 69))):
        start = half * n // 2
        for k, note in enumerate(chord):
            hz = dsp.midi_hz(note)
            pan = (k + 0.5) / len(chord)
            for i in range(n // 2):
                t = i / rate
                x = sum(math.sin(2 * math.pi * hz * h * t) / h for h in (1, 2, 3, 5)) \
                    * 0.12 * math.exp(-2.0 * t)
                left[start + i] += x * (1.0 - pan)
                right[start + i] += x * pan
        bass = dsp.midi_hz(chord[0] - 24)
        for i in range(n // 2):
            x = 0.3 * math.sin(2 * math.pi * bass * i / rate)
            left[start + i] += x
            right[start + i] += x
    for beat in range(8):  # eighth-note hi-hat: bright noise, quickly gone
        start = beat * n // 8
        for i in range(int(0.05 * rate)):
            x = rng.uniform(-1, 1) * 0.2 * math.exp(-i / (0.01 * rate))
            left[start + i] += x
            right[start + i] += x * 0.8
    return dsp.normalise([left, right], PEAK_DBFS)


def make_bench_music():
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        dsp.write_wav(wav, bench_second(), 44100)
        path = FIXTURE_DIR / "bench-second.mp3"
        run(["lame", "--quiet", "-q", "2", "-b", "128", "--resample", "44.1", "-m", "j",
             str(wav), str(path)])
        report(path)
        wav48 = Path(tmp) / "in48.wav"
        dsp.write_wav(wav48, bench_second(48000), 48000)
        path = FIXTURE_DIR / "bench-second-48k.mp3"
        run(["lame", "--quiet", "-q", "2", "-b", "128", "--resample", "48", "-m", "j",
             str(wav48), str(path)])
        report(path)
        path = FIXTURE_DIR / "bench-second.ogg"
        run(["oggenc", "--quiet", "-b", "128", "--serial", str(OGG_SERIAL), "-o", str(path),
             str(wav)])
        report(path)
        path = FIXTURE_DIR / "bench-second-48k.ogg"
        run(["oggenc", "--quiet", "-b", "128", "--serial", str(OGG_SERIAL), "-o", str(path),
             str(wav48)])
        report(path)
        wav32 = Path(tmp) / "in32.wav"
        left, right = bench_second(32000)
        dsp.write_wav(wav32, [[(a + b) / 2 for a, b in zip(left, right)]], 32000)
        path = FIXTURE_DIR / "bench-second-32k-mono.mp3"
        run(["lame", "--quiet", "-q", "2", "-b", "64", "--resample", "32", "-m", "m",
             str(wav32), str(path)])
        report(path)


def make_fixtures():
    FIXTURE_DIR.mkdir(parents=True, exist_ok=True)
    sound = chime()
    jobs = [
        ("tagged.mp3", "22.05", id3v1("A Very Long Song Title", "Fixture Band")),
        ("short-title.mp3", "22.05", id3v1("Short Tune", "Fixture Band")),
        ("untagged.mp3", "22.05", None),
        ("lowrate.mp3", "11.025", None),
        ("highrate.mp3", "44.1", None),
    ]
    kbps_at = {"22.05": 32, "11.025": 16, "44.1": 32}
    for name, khz, tag in jobs:
        path = FIXTURE_DIR / name
        encode_mp3(sound, path, kbps_at[khz], khz, tag)
        report(path)
    for tone in TONES:
        report(make_tone(*tone))
    for tone in OGG_TONES:
        report(make_ogg_tone(*tone))
    make_odd_oggs()
    make_bench_music()
    path = FIXTURE_DIR / "short.ogg"
    encode_ogg(sound, path, 0, "Short Fixture", "Fixture Band")
    report(path)
    path = FIXTURE_DIR / "short.mod"
    path.write_bytes(compose_fixture_mod())
    report(path)
    make_flow_mods()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--fixtures", action="store_true",
                       help="write only the test fixtures")
    group.add_argument("--all", action="store_true",
                       help="write the music and the test fixtures")
    args = parser.parse_args()
    for tool in ("lame", "oggenc"):
        if shutil.which(tool) is None:
            sys.exit("%s not found: apt-get install lame vorbis-tools" % tool)
    if not args.fixtures:
        make_music()
    if args.fixtures or args.all:
        make_fixtures()


if __name__ == "__main__":
    main()
