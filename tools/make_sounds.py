#!/usr/bin/python3
"""Synthesise the three dice-roll sounds: quindle/sfx/diceroll1.wav .. 3.wav.

Run from anywhere:   /usr/bin/python3 tools/make_sounds.py
Needs only Debian's python3 (standard library); see audio_dsp.py beside it.

Each sound is five small dice landing on a felt-covered wooden table: every
impact is a soft contact thump (felt rounds off the attack), the die's own
short ring, and the table top's low knock that gives it body. Each die
bounces a few times, ever lower and quicker, tips over an edge or two and
rocks to rest; now and then two dice clack together. The files are mono
22050 Hz 16-bit PCM with the peak at -3 dBFS, and the fixed seeds make every
run write the same bytes.
"""

import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import audio_dsp as dsp  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
SFX_DIR = ROOT / "quindle" / "sfx"

PEAK_DBFS = -3.0
MAX_SECONDS = 0.85  # keeps each file under 40 KB at 16-bit mono

# Resonances of the table top under the felt: these are what make a knock
# sound like wood rather than a click in the air.
TABLE_MODES = ((186.0, 0.024), (305.0, 0.019), (515.0, 0.014), (820.0, 0.010))


class Die:
    """One die: its own ring, so the five do not sound like one die five times."""

    def __init__(self, rng):
        base = rng.uniform(2500.0, 3300.0)
        self.modes = [
            (base, rng.uniform(0.006, 0.009)),
            (base * rng.uniform(1.45, 1.6), rng.uniform(0.004, 0.006)),
            (min(base * rng.uniform(2.1, 2.4), 9000.0), 0.003),
        ]


def contact_pulse(width):
    """Half-sine force pulse; a wider pulse is a softer landing."""
    n = max(2, int(width * dsp.RATE))
    return [math.sin(math.pi * i / n) for i in range(n)]


def impact(rng, die, strength, surface, other=None):
    """The sound of one contact.

    surface is "felt" (die on the table), "edge" (a die tipping over onto
    another face: lighter, brighter, less table) or "die" (two dice meeting in
    the air or on the table: mostly the dice's own ring).
    """
    length = 0.16
    out = [0.0] * int(length * dsp.RATE)
    if surface == "felt":
        width, pulse_gain, ring_gain, table_gain, noise_gain = (
            rng.uniform(0.0012, 0.0018), 0.55, 0.24, 0.6, 0.05)
    elif surface == "edge":
        width, pulse_gain, ring_gain, table_gain, noise_gain = (
            rng.uniform(0.0007, 0.0010), 0.35, 0.35, 0.35, 0.06)
    else:
        width, pulse_gain, ring_gain, table_gain, noise_gain = (
            0.00035, 0.15, 0.65, 0.08, 0.08)

    dsp.add_into(out, contact_pulse(width), 0, pulse_gain * strength)

    noise_len = int(0.004 * dsp.RATE)
    noise = [rng.uniform(-1.0, 1.0) * math.exp(-i / (0.0007 * dsp.RATE))
             for i in range(noise_len)]
    dsp.add_into(out, noise, 0, noise_gain * strength)

    dice = [die] if other is None else [die, other]
    for d in dice:
        for freq, tau in d.modes:
            # Where the die strikes decides which of its modes speak.
            amp = ring_gain * strength * rng.uniform(0.5, 1.0) / len(dice)
            tau *= 1.6 if surface == "die" else 1.0
            dsp.add_into(out, dsp.damped_sine(freq, tau, 5 * tau, amp,
                                              rng.uniform(0, 2 * math.pi)), 0)

    if table_gain > 0:
        for freq, tau in TABLE_MODES:
            amp = table_gain * strength * rng.uniform(0.45, 1.0)
            # The felt lets a harder landing reach the low modes more.
            amp *= 0.6 + 0.4 * min(1.0, strength)
            body = dsp.damped_sine(freq * rng.uniform(0.97, 1.03), tau,
                                   min(length, 5 * tau), amp)
            # Soft onset: the table responds through the felt, not at once.
            for i in range(min(len(body), 40)):
                body[i] *= i / 40.0
            dsp.add_into(out, body, 0)
    return out


def plan_roll(rng, style):
    """Lay out when and how hard each contact happens.

    Returns a list of (seconds, strength, surface, die index, other index).
    """
    events = []
    for d in range(5):
        t = style["start"] + rng.uniform(0.0, style["spread"])
        h = rng.uniform(0.65, 1.0)
        gap = rng.uniform(*style["first_gap"])
        events.append((t, h, "felt", d, None))
        for _ in range(rng.randint(*style["bounces"])):
            t += gap
            gap *= rng.uniform(0.5, 0.68)
            h *= rng.uniform(0.42, 0.58)
            events.append((t, h, "felt", d, None))
        # Tumbling: the die tips over an edge or two before it stops.
        for _ in range(rng.randint(*style["tumbles"])):
            t += rng.uniform(0.03, 0.06)
            h *= rng.uniform(0.55, 0.8)
            events.append((t, h, "edge", d, None))
        # Settle: a last rock onto its face, two soft knocks close together.
        t += rng.uniform(0.02, 0.04)
        events.append((t, h * 0.45, "felt", d, None))
        t += rng.uniform(0.012, 0.022)
        events.append((t, h * 0.25, "felt", d, None))
    for _ in range(rng.randint(*style["clacks"])):
        a, b = rng.sample(range(5), 2)
        t = style["start"] + rng.uniform(0.02, style["clack_until"])
        events.append((t, rng.uniform(0.25, 0.5), "die", a, b))
    events.sort()
    return events


def render(seed, style):
    rng = random.Random(seed)
    dice = [Die(rng) for _ in range(5)]
    events = plan_roll(rng, style)
    end = min(MAX_SECONDS, events[-1][0] + 0.11)
    out = [0.0] * int(end * dsp.RATE)
    for t, h, surface, d, o in events:
        hit = impact(rng, dice[d], h, surface, None if o is None else dice[o])
        dsp.add_into(out, hit, int(t * dsp.RATE))

    # A whisper of the dice sliding over felt while they are moving.
    last_move = events[-1][0]
    scuff = [rng.uniform(-1.0, 1.0) for _ in range(len(out))]
    scuff = dsp.one_pole_lowpass(dsp.one_pole_lowpass(scuff, 1800.0), 1800.0)
    for i in range(len(out)):
        t = i / dsp.RATE
        if style["start"] <= t <= last_move:
            span = last_move - style["start"]
            out[i] += scuff[i] * 0.03 * (1.0 - (t - style["start"]) / span)

    # Felt swallows the top end; the high-pass takes out the pulses' DC.
    out = dsp.one_pole_lowpass(out, 6500.0)
    out = dsp.one_pole_highpass(out, 50.0)

    # A few early reflections from the room around the table.
    dry = list(out)
    for ms, gain in ((8.7, 0.20), (13.9, 0.14), (21.3, 0.10), (30.1, 0.06)):
        dsp.add_into(out, dsp.one_pole_lowpass(dry, 3000.0),
                     int(ms * dsp.RATE / 1000.0), gain)

    dsp.fade_in(out, 0.001)
    dsp.fade_out(out, 0.04)
    return dsp.normalise([out], PEAK_DBFS)[0]


# Three throws with different characters, so repeated rolls do not sound
# like a loop: a quick tidy roll, a lively one, and a scattered one.
STYLES = (
    (1101, dict(start=0.004, spread=0.04, first_gap=(0.09, 0.13),
                bounces=(2, 3), tumbles=(1, 2), clacks=(1, 2), clack_until=0.15)),
    (2203, dict(start=0.004, spread=0.07, first_gap=(0.11, 0.15),
                bounces=(3, 4), tumbles=(1, 3), clacks=(2, 4), clack_until=0.25)),
    (3307, dict(start=0.004, spread=0.13, first_gap=(0.08, 0.12),
                bounces=(2, 3), tumbles=(2, 3), clacks=(1, 3), clack_until=0.3)),
)


def main():
    SFX_DIR.mkdir(parents=True, exist_ok=True)
    for number, (seed, style) in enumerate(STYLES, start=1):
        path = SFX_DIR / ("diceroll%d.wav" % number)
        sound = render(seed, style)
        # Stereo at the mixer's rate, as the mixer plays it: loading then converts nothing.
        dsp.write_wav(path, [sound, sound])
        print("wrote", path.relative_to(ROOT))


if __name__ == "__main__":
    main()
