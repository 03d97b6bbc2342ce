"""Small signal-processing kit shared by make_sounds.py and make_music.py.

Pure standard-library Python (Debian's /usr/bin/python3), so the sound and
music generators run on any machine the game is built on. Buffers are plain
lists of floats in the range -1..1 at RATE samples a second; everything here
is deterministic, so the generators give byte-identical files on every run.
"""

import math
import struct
import wave

# The game opens the mixer at 22050 Hz; rendering at the same rate means the
# mixer never has to resample our own sounds.
RATE = 22050

SINE_SIZE = 4096
SINE_MASK = SINE_SIZE - 1
SINE = [math.sin(2.0 * math.pi * i / SINE_SIZE) for i in range(SINE_SIZE)]


def midi_hz(note):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add_into(dst, src, start, gain=1.0):
    """Mix src into dst from sample index start, clipping at dst's end."""
    if start < 0:
        src = src[-start:]
        start = 0
    end = min(len(dst), start + len(src))
    for i in range(start, end):
        dst[i] += src[i - start] * gain


def peak(*buffers):
    return max((abs(x) for buf in buffers for x in buf), default=0.0)


def normalise(buffers, peak_dbfs):
    """Scale all buffers together so the loudest sample sits at peak_dbfs."""
    top = peak(*buffers)
    if top <= 0.0:
        return buffers
    gain = db_to_gain(peak_dbfs) / top
    return [[x * gain for x in buf] for buf in buffers]


def fade_out(buf, seconds):
    n = min(len(buf), int(seconds * RATE))
    for k in range(n):
        # Raised-cosine fade: no corner at either end, so no click.
        buf[len(buf) - n + k] *= 0.5 + 0.5 * math.cos(math.pi * (k + 1) / n)
    return buf


def fade_in(buf, seconds):
    n = min(len(buf), int(seconds * RATE))
    for k in range(n):
        buf[k] *= 0.5 - 0.5 * math.cos(math.pi * k / n)
    return buf


def one_pole_lowpass(buf, cutoff):
    a = math.exp(-2.0 * math.pi * cutoff / RATE)
    b = 1.0 - a
    y = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y = b * x + a * y
        out[i] = y
    return out


def one_pole_highpass(buf, cutoff):
    a = math.exp(-2.0 * math.pi * cutoff / RATE)
    y = 0.0
    prev = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y = a * (y + x - prev)
        prev = x
        out[i] = y
    return out


def biquad(buf, kind, freq, q=0.707):
    """Second-order (biquad) low-pass, high-pass or band-pass filter."""
    w = 2.0 * math.pi * freq / RATE
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def damped_sine(freq, tau, seconds, amp=1.0, phase=0.0):
    """A single struck mode: a sine that dies away with time constant tau."""
    n = int(seconds * RATE)
    step = freq * SINE_SIZE / RATE
    ph = phase * SINE_SIZE / (2.0 * math.pi)
    decay = math.exp(-1.0 / (tau * RATE))
    env = amp
    out = [0.0] * n
    for i in range(n):
        out[i] = SINE[int(ph) & SINE_MASK] * env
        ph += step
        env *= decay
    return out


def to_pcm16(buf):
    """Float samples to clamped, rounded 16-bit integers."""
    out = []
    for x in buf:
        v = int(round(x * 32767.0))
        out.append(32767 if v > 32767 else -32768 if v < -32768 else v)
    return out


def write_wav(path, channels, rate=RATE):
    """Write float buffers, one for each channel, as 16-bit PCM WAV."""
    frames = len(channels[0])
    pcm = [to_pcm16(ch) for ch in channels]
    inter = [0] * (frames * len(pcm))
    for c, samples in enumerate(pcm):
        inter[c::len(pcm)] = samples
    data = struct.pack("<%dh" % len(inter), *inter)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(len(pcm))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


class Reverb:
    """A small room: parallel damped comb filters, then allpasses.

    Used as a send effect so the music sits in a soft lounge rather than a
    dry box. The left and right outputs share the combs but use different
    allpass chains, which spreads a mono send across the stereo field.
    """

    COMBS = (1116, 1188, 1277, 1356)
    ALLPASS_LEFT = (556, 441)
    ALLPASS_RIGHT = (579, 418)

    def __init__(self, room=0.78, damping=0.35, scale=0.5):
        self.room = room
        self.damping = damping
        # The classic delay lengths are for 44.1 kHz; halve them for our rate.
        self.scale = scale

    def process(self, send):
        n = len(send)
        combs = [max(8, int(d * self.scale)) for d in self.COMBS]
        wet = [0.0] * n
        fb, damp = self.room, self.damping
        for d in combs:
            line = [0.0] * d
            pos = 0
            lp = 0.0
            for i in range(n):
                y = line[pos]
                lp = y * (1.0 - damp) + lp * damp
                line[pos] = send[i] + lp * fb
                pos += 1
                if pos == d:
                    pos = 0
                wet[i] += y
        outs = []
        for chain in (self.ALLPASS_LEFT, self.ALLPASS_RIGHT):
            sig = wet
            for d0 in chain:
                d = max(4, int(d0 * self.scale))
                line = [0.0] * d
                pos = 0
                out = [0.0] * n
                for i in range(n):
                    b = line[pos]
                    x = sig[i]
                    out[i] = b - x
                    line[pos] = x + b * 0.5
                    pos += 1
                    if pos == d:
                        pos = 0
                sig = out
            outs.append([x * 0.16 for x in sig])
        return outs
