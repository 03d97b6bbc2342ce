"""The little band that plays the game's music: synthesised instruments.

Used by make_music.py. Every function returns a mono list of float samples
at audio_dsp.RATE for one note or one drum hit; the caller places it in the
mix. Random choices take an explicit random.Random so renders repeat exactly.
"""

import math

import audio_dsp as dsp
from audio_dsp import RATE, SINE, SINE_MASK, SINE_SIZE

NYQUIST_GUARD = 0.45 * RATE
RAD_TO_TABLE = SINE_SIZE / (2.0 * math.pi)


def _length(dur, release):
    return int(dur * RATE), int((dur + 5.0 * release) * RATE)


def partials(freq, dur, vel, recipe, attack=0.004, release=0.08,
             vibrato=None, tremolo=None, max_seconds=None):
    """A tone made of sine partials that each die away at their own rate.

    recipe is a list of (frequency ratio, amplitude, decay time constant or
    None for a held partial). vibrato and tremolo are (rate Hz, depth, delay s).
    """
    n_on, n = _length(dur, release)
    if max_seconds:
        n = min(n, int(max_seconds * RATE))
    parts = [(r, a * vel, math.exp(-1.0 / (t * RATE)) if t else 1.0)
             for r, a, t in recipe if freq * r < NYQUIST_GUARD]
    ratios = [p[0] for p in parts]
    amps = [p[1] for p in parts]
    decays = [p[2] for p in parts]
    count = len(parts)
    step = freq * SINE_SIZE / RATE
    att_n = max(1, int(attack * RATE))
    rel = math.exp(-1.0 / (release * RATE))
    gate = 1.0
    ph = 0.0
    vib_ph = trem_ph = 0.0
    out = [0.0] * n
    for i in range(n):
        s = 0.0
        for k in range(count):
            s += SINE[int(ph * ratios[k]) & SINE_MASK] * amps[k]
            amps[k] *= decays[k]
        if i < att_n:
            s *= i / att_n
        if i >= n_on:
            gate *= rel
        if tremolo:
            rate_hz, depth, delay = tremolo
            s *= 1.0 - depth * (0.5 + 0.5 * SINE[int(trem_ph) & SINE_MASK])
            trem_ph += rate_hz * SINE_SIZE / RATE
        out[i] = s * gate
        if vibrato and i > vibrato[2] * RATE:
            ph += step * (1.0 + vibrato[1] * SINE[int(vib_ph) & SINE_MASK])
            vib_ph += vibrato[0] * SINE_SIZE / RATE
        else:
            ph += step
    return out


def epiano(freq, dur, vel):
    """A tine electric piano: phase modulation that mellows as the note rings."""
    release = 0.09
    n_on, n = _length(dur, release)
    tau = 0.9 + 0.9 * min(1.0, 220.0 / freq)  # low notes ring longer
    decay = math.exp(-1.0 / (tau * RATE))
    idx_decay = math.exp(-1.0 / (0.22 * RATE))
    tine_decay = math.exp(-1.0 / (0.05 * RATE))
    rel = math.exp(-1.0 / (release * RATE))
    step = freq * SINE_SIZE / RATE
    tine_step = step * 4.0 if freq * 4.0 < NYQUIST_GUARD else 0.0
    env = vel
    index = (0.9 + 0.9 * vel) * RAD_TO_TABLE
    floor = 0.25 * RAD_TO_TABLE
    tine = 0.12 * vel
    ph = tph = 0.0
    out = [0.0] * n
    att = int(0.002 * RATE)
    for i in range(n):
        mod = SINE[int(ph) & SINE_MASK] * (index + floor)
        s = SINE[int(ph + mod) & SINE_MASK] * env + SINE[int(tph) & SINE_MASK] * tine
        if i < att:
            s *= i / att
        out[i] = s
        ph += step
        tph += tine_step
        env *= decay if i < n_on else decay * rel
        tine *= tine_decay
        index *= idx_decay
    return out


def vibes(freq, dur, vel):
    """Vibraphone: a pure bar tone with its bright fourth partial, motor on."""
    return partials(freq, dur, vel,
                    [(1.0, 0.8, 1.8), (4.0, 0.22, 0.22), (10.0, 0.05, 0.05)],
                    attack=0.002, release=0.25, tremolo=(5.2, 0.22, 0.0))


def celesta(freq, dur, vel):
    """A soft music-box bell: quick shimmer over a clean fundamental."""
    return partials(freq, dur, vel,
                    [(1.0, 0.75, 1.1), (2.0, 0.12, 0.35), (3.0, 0.06, 0.12),
                     (5.4, 0.04, 0.05)],
                    attack=0.002, release=0.3)


def upright_bass(freq, dur, vel):
    """Plucked double bass: round fundamental, soft finger attack."""
    return partials(freq, dur, vel,
                    [(1.0, 0.9, 0.9), (2.0, 0.45, 0.35), (3.0, 0.18, 0.16),
                     (4.0, 0.08, 0.09)],
                    attack=0.009, release=0.06)


def soft_square(freq, dur, vel):
    """A chip-style lead with the edges sanded off: odd partials, late vibrato."""
    return partials(freq, dur, vel,
                    [(1.0, 0.7, None), (2.0, 0.06, 0.3), (3.0, 0.2, 0.6),
                     (5.0, 0.09, 0.3), (7.0, 0.04, 0.2)],
                    attack=0.012, release=0.09, vibrato=(5.5, 0.006, 0.18),
                    max_seconds=dur + 0.5)


def pluck(freq, dur, vel, rng, brightness=2800.0):
    """Nylon-string guitar: a noise burst circulating in a damped delay line.

    A first-order allpass tunes the loop to a fraction of a sample, so the
    chords stay in tune even at our modest sample rate.
    """
    loop = RATE / freq
    n_line = int(loop - 0.5 - 0.1)
    eta = loop - 0.5 - n_line
    c = (1.0 - eta) / (1.0 + eta)
    burst = [rng.uniform(-1.0, 1.0) for _ in range(n_line)]
    burst = dsp.one_pole_lowpass(dsp.one_pole_lowpass(burst, brightness), brightness)
    top = max(abs(x) for x in burst) or 1.0
    line = [x * vel / top for x in burst]
    n_on = int(dur * RATE)
    n = n_on + int(0.12 * RATE)
    ring = 0.9985  # loss per pass: a couple of seconds to fade
    damp = 0.93  # once the finger lifts the string stops quickly
    out = [0.0] * n
    pos = 0
    prev = ap_in = ap_out = 0.0
    for i in range(n):
        x = line[pos]
        out[i] = x
        lp = 0.5 * (x + prev)
        prev = x
        ap = c * lp + ap_in - c * ap_out
        ap_in, ap_out = lp, ap
        line[pos] = ap * (ring if i < n_on else damp)
        pos += 1
        if pos == n_line:
            pos = 0
    return out


# Drums: brushes and soft hits, nothing that snaps.

def kick(vel):
    n = int(0.3 * RATE)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 48.0 + 70.0 * math.exp(-t / 0.03)
        out[i] = SINE[int(ph) & SINE_MASK] * vel * math.exp(-t / 0.11)
        ph += f * SINE_SIZE / RATE
    return dsp.fade_in(out, 0.002)


def brush(vel, rng, seconds=0.22):
    """A brush swept across the snare head: shaped noise with a soft rise."""
    n = int(seconds * RATE)
    noise = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    noise = dsp.biquad(noise, "bandpass", 3200.0, 0.6)
    out = [0.0] * n
    rise = 0.018 * RATE
    for i in range(n):
        env = min(1.0, i / rise) * math.exp(-i / (0.07 * RATE))
        out[i] = noise[i] * env * vel * 1.6
    return out


def ride(vel, rng):
    """Ride cymbal: a clutch of inharmonic bell partials over hiss."""
    # Each stroke lands on a slightly different spot, so the pitch of the
    # "ting" wanders a little instead of droning on one note.
    base = 520.0 * rng.uniform(0.985, 1.015)
    ping = partials(base, 0.05, vel,
                    [(5.95, 0.14, 0.25), (7.13, 0.1, 0.2), (8.42, 0.12, 0.22),
                     (11.1, 0.1, 0.15), (13.8, 0.07, 0.12)],
                    attack=0.0005, release=0.3, max_seconds=0.6)
    n = len(ping)
    hiss = dsp.biquad([rng.uniform(-1.0, 1.0) for _ in range(n)], "highpass", 5000.0)
    for i in range(n):
        ping[i] += hiss[i] * vel * 0.22 * math.exp(-i / (0.09 * RATE))
    return ping


def hat(vel, rng, seconds=0.05):
    n = int(seconds * RATE)
    hiss = dsp.biquad([rng.uniform(-1.0, 1.0) for _ in range(n)], "highpass", 6000.0)
    return [hiss[i] * vel * math.exp(-i / (0.012 * RATE)) for i in range(n)]


def rim(vel):
    """Cross-stick click: a woody knock, short and dry."""
    return partials(1000.0, 0.01, vel, [(0.78, 0.5, 0.02), (1.71, 0.35, 0.012),
                                         (2.93, 0.2, 0.006)],
                    attack=0.0003, release=0.01, max_seconds=0.08)


def shaker(vel, rng):
    n = int(0.09 * RATE)
    hiss = dsp.biquad([rng.uniform(-1.0, 1.0) for _ in range(n)], "bandpass", 7000.0, 0.9)
    out = [0.0] * n
    for i in range(n):
        env = min(1.0, i / (0.012 * RATE)) * math.exp(-i / (0.025 * RATE))
        out[i] = hiss[i] * env * vel
    return out
