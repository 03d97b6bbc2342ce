"""Write 4-channel ProTracker modules ("M.K." signature) from plain data.

Used by make_music.py. A module is a title, up to 31 samples (signed 8-bit
data), a list of 64-row patterns and the order in which to play them. Every
cell of a pattern is either None or a Cell; notes are given as indexes into
the three octaves ProTracker knows (0 = C-1 ... 35 = B-3).
"""

import struct
from dataclasses import dataclass, field

# Note periods for finetune 0, C-1 to B-3 (the clock ticks per sample step).
PERIODS = (
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
)

# PAL clock over two: a sample plays at this many bytes a second divided by
# the period, so C-2 (428) runs at about 8287 Hz and C-3 (214) at 16574 Hz.
PAL_RATE = 7093789.2 / 2.0

ROWS = 64
CHANNELS = 4


def playback_rate(note):
    return PAL_RATE / PERIODS[note]


@dataclass
class Sample:
    name: str
    data: list  # signed 8-bit values, -128..127; even length
    volume: int = 64
    finetune: int = 0  # -8..7, eighths of a semitone
    loop_start: int = 0  # in bytes, even
    loop_length: int = 0  # in bytes, even; 0 = plays once


@dataclass
class Cell:
    note: int = None  # 0..35, or None for no new note
    sample: int = 0  # 1..31, 0 = keep the channel's sample
    effect: int = 0
    param: int = 0


@dataclass
class Module:
    title: str
    samples: list = field(default_factory=list)
    patterns: list = field(default_factory=list)  # each: ROWS lists of CHANNELS cells
    order: list = field(default_factory=list)

    def new_pattern(self):
        pattern = [[None] * CHANNELS for _ in range(ROWS)]
        self.patterns.append(pattern)
        return pattern

    def to_bytes(self):
        if not 1 <= len(self.order) <= 128:
            raise ValueError("order list must hold 1 to 128 positions")
        if len(self.samples) > 31:
            raise ValueError("a module holds at most 31 samples")
        out = bytearray(_text(self.title, 20))
        for i in range(31):
            out += _sample_header(self.samples[i] if i < len(self.samples) else None)
        out += bytes([len(self.order), 127])
        out += bytes(self.order + [0] * (128 - len(self.order)))
        out += b"M.K."
        for pattern in self.patterns:
            for row in pattern:
                for cell in row:
                    out += _cell(cell)
        for s in self.samples:
            out += bytes((v & 0xFF) for v in s.data)
        return bytes(out)


def _text(text, size):
    raw = text.encode("ascii")[:size]
    return raw + b"\0" * (size - len(raw))


def _sample_header(s):
    if s is None:
        return _text("", 22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    if len(s.data) % 2 or len(s.data) > 131070:
        raise ValueError("sample %r must have an even length up to 128 KB" % s.name)
    if s.loop_length:
        start, length = s.loop_start // 2, s.loop_length // 2
    else:
        # Conventional "no loop": a one-word loop at the start, which is why
        # samples that play once begin with two silent bytes.
        start, length = 0, 1
    return _text(s.name, 22) + struct.pack(
        ">HBBHH", len(s.data) // 2, s.finetune & 0x0F, s.volume, start, length)


def _cell(cell):
    if cell is None:
        return b"\0\0\0\0"
    period = 0 if cell.note is None else PERIODS[cell.note]
    return bytes((
        (cell.sample & 0xF0) | (period >> 8),
        period & 0xFF,
        ((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F),
        cell.param & 0xFF,
    ))


def to_signed8(buf):
    """Float samples (-1..1) to clamped signed 8-bit values."""
    out = []
    for x in buf:
        v = int(round(x * 127.0))
        out.append(127 if v > 127 else -128 if v < -128 else v)
    if len(out) % 2:
        out.append(0)
    return out
