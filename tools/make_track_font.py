#!/usr/bin/python3
"""Builds quindle/track.ttf, the small pixel font of the music player's panels.

Run from anywhere:  /usr/bin/python3 tools/make_track_font.py
Needs the Debian package python3-fonttools (apt-get install python3-fonttools).
The output is the same, byte for byte, on every run.

Why a font of our own: the player panels are 20 pixels high and show two
lines (title and artist) only 6 pixels apart, opened at size 10. At 10 pixels
per em a capital gets 5 pixels and every line must keep within 5 rows so that
one clear row is left between the two lines. Every glyph is drawn here as
pixels on that grid (units per em 1000, one pixel = 100 units), so FreeType
renders whole, fully covered pixels at size 10 and the text stays crisp.

Where the text lands: SDL_ttf puts the baseline `ascent` pixels below the top
of the rendered surface, its ascent being the font's ascender scaled and
rounded up. The ascender of 950 units gives an ascent of 10 pixels at size
10, so the capitals fill rows 5..9 of the surface. In the panel that puts the
title in rows 5..9, the artist (drawn 6 lower) in rows 11..15 with row 10
clear between them, and the volume level text (drawn 2 lower) in rows 7..11,
on the volume bar that covers rows 7..12. The descender (-50 units) rounds to
0, so the surface is 11 pixels high and nothing hangs below the baseline:
letters with a tail (g, j, p, q, y) and the comma keep it inside the 5 rows.

Accented letters (Latin-1, 0xC0..0xFF) use a lower body so the accent fits
above it: capitals a 4-row body under a 1-row accent, small letters a 3-row
body under a 1-row accent and a clear row.

The font has every printable character of Latin-1 (0x20..0x7E, 0xA0..0xFF),
which is what the game draws text in: the panels fold whatever a track's tags
hold beyond it to the nearest of these (music/track_text.cpp), and a test
checks that the font has each one.
"""

import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram

UNITS_PER_EM = 1000
PIXEL = UNITS_PER_EM // 10          # one pixel at size 10
ROWS = 5                            # rows above the baseline a glyph may use
ASCENDER = 950                      # rounds up to 10 pixels at size 10
DESCENDER = -50                     # rounds up to 0 pixels at size 10
LETTER_GAP = 1                      # blank pixels after every glyph
SPACE_ADVANCE = 2                   # so a word gap shows as 3 blank pixels

# Fixed dates (seconds since 1904-01-01) keep the output the same on each run.
FONT_DATE = 3850070400              # 2026-01-01 00:00:00
VERSION = "1.000"
FAMILY = "Quindle Track"
COPYRIGHT = "Copyright (c) 2026 The Quindle developers"


def g(*rows):
    """A glyph as rows of '#' (pixel) and '.' (blank), top row first.

    Fewer than five rows are padded with blank rows on top, so the last row
    given always sits on the baseline.
    """
    rows = list(rows)
    return [""] * (ROWS - len(rows)) + rows


# Printable ASCII. Capitals and digits use all five rows; small letters have
# an x-height of four rows, the ascenders reach the top row.
GLYPHS = {
    " ": None,
    "!": g("#", "#", "#", ".", "#"),
    '"': g("#.#", "#.#", "...", "...", "..."),
    "#": g(".#.#.", "#####", ".#.#.", "#####", ".#.#."),
    "$": g(".###", "##..", ".##.", "..##", "###."),
    "%": g("##..#", "##.#.", "..#..", ".#.##", "#..##"),
    "&": g(".#..", "#.#.", ".#..", "#.#.", ".#.#"),
    "'": g("#", "#", ".", ".", "."),
    "(": g(".#", "#.", "#.", "#.", ".#"),
    ")": g("#.", ".#", ".#", ".#", "#."),
    "*": g("#.#", ".#.", "#.#", "...", "..."),
    "+": g(".#.", "###", ".#.", "..."),
    ",": g(".#", "#."),
    "-": g("###", "...", "..."),
    ".": g("#"),
    "/": g("..#", "..#", ".#.", "#..", "#.."),
    "0": g("###", "#.#", "#.#", "#.#", "###"),
    "1": g(".#.", "##.", ".#.", ".#.", "###"),
    "2": g("##.", "..#", ".#.", "#..", "###"),
    "3": g("##.", "..#", ".#.", "..#", "##."),
    "4": g("#.#", "#.#", "###", "..#", "..#"),
    "5": g("###", "#..", "##.", "..#", "##."),
    "6": g(".##", "#..", "###", "#.#", "###"),
    "7": g("###", "..#", "..#", ".#.", ".#."),
    "8": g("###", "#.#", "###", "#.#", "###"),
    "9": g("###", "#.#", "###", "..#", "##."),
    ":": g("#", ".", ".", "#"),
    ";": g(".#", "..", ".#", "#."),
    "<": g("..#", ".#.", "#..", ".#.", "..#"),
    "=": g("###", "...", "###", "..."),
    ">": g("#..", ".#.", "..#", ".#.", "#.."),
    "?": g("##.", "..#", ".#.", "...", ".#."),
    "@": g(".##.", "#..#", "#.##", "#...", ".##."),
    "A": g(".#.", "#.#", "###", "#.#", "#.#"),
    "B": g("##.", "#.#", "##.", "#.#", "##."),
    "C": g(".##", "#..", "#..", "#..", ".##"),
    "D": g("##.", "#.#", "#.#", "#.#", "##."),
    "E": g("###", "#..", "##.", "#..", "###"),
    "F": g("###", "#..", "##.", "#..", "#.."),
    "G": g(".##", "#..", "#.#", "#.#", ".##"),
    "H": g("#.#", "#.#", "###", "#.#", "#.#"),
    "I": g("###", ".#.", ".#.", ".#.", "###"),
    "J": g("..#", "..#", "..#", "#.#", ".#."),
    "K": g("#.#", "#.#", "##.", "#.#", "#.#"),
    "L": g("#..", "#..", "#..", "#..", "###"),
    "M": g("#...#", "##.##", "#.#.#", "#...#", "#...#"),
    "N": g("#..#", "##.#", "#.##", "#..#", "#..#"),
    "O": g(".##.", "#..#", "#..#", "#..#", ".##."),
    "P": g("##.", "#.#", "##.", "#..", "#.."),
    "Q": g(".##.", "#..#", "#..#", "#.#.", ".#.#"),
    "R": g("##.", "#.#", "##.", "#.#", "#.#"),
    "S": g(".##", "#..", ".#.", "..#", "##."),
    "T": g("###", ".#.", ".#.", ".#.", ".#."),
    "U": g("#..#", "#..#", "#..#", "#..#", ".##."),
    "V": g("#.#", "#.#", "#.#", "#.#", ".#."),
    "W": g("#...#", "#...#", "#.#.#", "#.#.#", ".#.#."),
    "X": g("#.#", "#.#", ".#.", "#.#", "#.#"),
    "Y": g("#.#", "#.#", ".#.", ".#.", ".#."),
    "Z": g("###", "..#", ".#.", "#..", "###"),
    "[": g("##", "#.", "#.", "#.", "##"),
    "\\": g("#..", "#..", ".#.", "..#", "..#"),
    "]": g("##", ".#", ".#", ".#", "##"),
    "^": g(".#.", "#.#", "...", "...", "..."),
    "_": g("###"),
    "`": g("#.", ".#", "..", "..", ".."),
    "a": g(".##", "#.#", "#.#", ".##"),
    "b": g("#..", "##.", "#.#", "#.#", "##."),
    "c": g(".##", "#..", "#..", ".##"),
    "d": g("..#", ".##", "#.#", "#.#", ".##"),
    "e": g(".##", "###", "#..", ".##"),
    "f": g(".##", ".#.", "###", ".#.", ".#."),
    "g": g(".##", "#.#", ".##", "##."),
    "h": g("#..", "##.", "#.#", "#.#", "#.#"),
    "i": g("#", ".", "#", "#", "#"),
    "j": g(".#", "..", ".#", ".#", "#."),
    "k": g("#..", "#..", "#.#", "##.", "#.#"),
    "l": g("#.", "#.", "#.", "#.", ".#"),
    "m": g("##.#.", "#.#.#", "#.#.#", "#.#.#"),
    "n": g("##.", "#.#", "#.#", "#.#"),
    "o": g(".#.", "#.#", "#.#", ".#."),
    "p": g("##.", "#.#", "##.", "#.."),
    "q": g(".##", "#.#", ".##", "..#"),
    "r": g("#.#", "##.", "#..", "#.."),
    "s": g(".##", "##.", "..#", "##."),
    "t": g(".#.", "###", ".#.", ".#.", "..#"),
    "u": g("#.#", "#.#", "#.#", ".##"),
    "v": g("#.#", "#.#", "#.#", ".#."),
    "w": g("#...#", "#...#", "#.#.#", ".#.#."),
    "x": g("#.#", ".#.", ".#.", "#.#"),
    "y": g("#.#", "#.#", ".#.", "#.."),
    "z": g("###", "..#", ".#.", "###"),
    "{": g(".##", ".#.", "##.", ".#.", ".##"),
    "|": g("#", "#", "#", "#", "#"),
    "}": g("##.", ".#.", ".##", ".#.", "##."),
    "~": g(".#.#", "#.#.", "....", "...."),
}

# Lower bodies of the letters that carry accents. U is widened so that its
# accents sit between the stems instead of lengthening them.
CAPITAL_BODIES = {
    "A": (".#.", "#.#", "###", "#.#"),
    "C": (".##", "#..", "#..", ".##"),
    "E": ("###", "##.", "#..", "###"),
    "I": ("###", ".#.", ".#.", "###"),
    "N": ("#..#", "##.#", "#.##", "#..#"),
    "O": (".##.", "#..#", "#..#", ".##."),
    "U": ("#...#", "#...#", "#...#", ".###."),
    "Y": ("#.#", "#.#", ".#.", ".#."),
}
SMALL_BODIES = {
    "a": (".##", "#.#", ".##"),
    "c": (".##", "#..", ".##"),
    "e": (".##", "##.", ".##"),
    "i": ("#", "#", "#"),
    "n": ("##.", "#.#", "#.#"),
    "o": (".#.", "#.#", ".#."),
    "u": ("#.#", "#.#", ".##"),
    "y": ("#.#", ".#.", "#.."),
}
# One-row accents by the width of the body they sit on. With a single row the
# grave and acute are told apart by their side; the circumflex and the ring
# both come out as a point.
ACCENTS = {
    3: {"grave": "#..", "acute": "..#", "circumflex": ".#.",
        "tilde": "###", "diaeresis": "#.#", "ring": ".#."},
    4: {"grave": "#...", "acute": "...#", "circumflex": ".##.",
        "tilde": ".#.#", "diaeresis": "#..#", "ring": ".##."},
    5: {"grave": ".#...", "acute": "...#.", "circumflex": "..#..",
        "tilde": ".###.", "diaeresis": ".#.#.", "ring": "..#.."},
}

# Latin-1 letters built from a body and an accent: code -> (base, accent).
ACCENTED = {
    0xC0: ("A", "grave"), 0xC1: ("A", "acute"), 0xC2: ("A", "circumflex"),
    0xC3: ("A", "tilde"), 0xC4: ("A", "diaeresis"), 0xC5: ("A", "ring"),
    0xC8: ("E", "grave"), 0xC9: ("E", "acute"), 0xCA: ("E", "circumflex"),
    0xCB: ("E", "diaeresis"),
    0xCC: ("I", "grave"), 0xCD: ("I", "acute"), 0xCE: ("I", "circumflex"),
    0xCF: ("I", "diaeresis"),
    0xD1: ("N", "tilde"),
    0xD2: ("O", "grave"), 0xD3: ("O", "acute"), 0xD4: ("O", "circumflex"),
    0xD5: ("O", "tilde"), 0xD6: ("O", "diaeresis"),
    0xD9: ("U", "grave"), 0xDA: ("U", "acute"), 0xDB: ("U", "circumflex"),
    0xDC: ("U", "diaeresis"),
    0xDD: ("Y", "acute"),
    0xE0: ("a", "grave"), 0xE1: ("a", "acute"), 0xE2: ("a", "circumflex"),
    0xE3: ("a", "tilde"), 0xE4: ("a", "diaeresis"), 0xE5: ("a", "ring"),
    0xE8: ("e", "grave"), 0xE9: ("e", "acute"), 0xEA: ("e", "circumflex"),
    0xEB: ("e", "diaeresis"),
    0xEC: ("i", "grave"), 0xED: ("i", "acute"), 0xEE: ("i", "circumflex"),
    0xEF: ("i", "diaeresis"),
    0xF1: ("n", "tilde"),
    0xF2: ("o", "grave"), 0xF3: ("o", "acute"), 0xF4: ("o", "circumflex"),
    0xF5: ("o", "tilde"), 0xF6: ("o", "diaeresis"),
    0xF9: ("u", "grave"), 0xFA: ("u", "acute"), 0xFB: ("u", "circumflex"),
    0xFC: ("u", "diaeresis"),
    0xFD: ("y", "acute"), 0xFF: ("y", "diaeresis"),
}

# The rest of Latin-1, drawn whole: the signs of 0xA0..0xBF and the letters
# of 0xC0..0xFF that carry no accent over a body.
LATIN1_OTHERS = {
    0xA0: None,                                                   # no-break space
    0xA1: g("#", ".", "#", "#", "#"),                             # inverted !
    0xA2: g(".#.", ".##", "##.", ".##", ".#."),                   # cent
    0xA3: g(".##", ".#.", "###", ".#.", "###"),                   # pound
    0xA4: g("#..#", ".##.", ".##.", "#..#", "...."),              # currency
    0xA5: g("#.#", "#.#", ".#.", "###", ".#."),                   # yen
    0xA6: g("#", "#", ".", "#", "#"),                             # broken bar
    0xA7: g(".##", "##.", "#.#", ".##", "##."),                   # section
    0xA8: g("#.#", "...", "...", "...", "..."),                   # diaeresis
    0xA9: g(".###.", "#.###", "##..#", "#.###", ".###."),         # copyright
    0xAA: g(".##", "#.#", ".##", "...", "###"),                   # feminine ordinal
    0xAB: g(".#.#", "#.#.", ".#.#", "...."),                      # left guillemet
    0xAC: g("###", "..#", "..."),                                 # not
    0xAD: g("###", "...", "..."),                                 # soft hyphen
    0xAE: g(".###.", "###.#", "###.#", "##.##", ".###."),         # registered
    0xAF: g("###", "...", "...", "...", "..."),                   # macron
    0xB0: g(".#.", "#.#", ".#.", "...", "..."),                   # degree
    0xB1: g(".#.", "###", ".#.", "...", "###"),                   # plus-minus
    0xB2: g("##.", "..#", ".#.", "###", "..."),                   # superscript 2
    0xB3: g("##.", ".##", "..#", "##.", "..."),                   # superscript 3
    0xB4: g(".#", "#.", "..", "..", ".."),                        # acute accent
    0xB5: g("#.#", "#.#", "###", "#.."),                          # micro
    0xB6: g(".###", "##.#", ".#.#", ".#.#", ".#.#"),              # pilcrow
    0xB7: g("#", ".", "."),                                       # middle dot
    0xB8: g("#.", ".#", "##"),                                    # cedilla
    0xB9: g(".#", "##", ".#", ".#", ".."),                        # superscript 1
    0xBA: g(".#.", "#.#", ".#.", "...", "###"),                   # masculine ordinal
    0xBB: g("#.#.", ".#.#", "#.#.", "...."),                      # right guillemet
    0xBC: g("#..#.", "#.#..", ".#.#.", "#.###", "...#."),         # one quarter
    0xBD: g("#..#.", "#.#..", ".#.##", "#...#", "...##"),         # one half
    0xBE: g("##.#.", "##...", "##.#.", ".#.##", "#..#."),         # three quarters
    0xBF: g(".#.", "...", ".#.", "#..", ".##"),                   # inverted ?
    0xC6: g(".####", "#.#..", "####.", "#.#..", "#.###"),         # AE
    0xC7: g(".##", "#..", "#..", ".##", ".#."),                   # C cedilla
    0xD0: g(".##.", ".#.#", "####", ".#.#", ".##."),              # Eth
    0xD7: g("#.#", ".#.", "#.#", "..."),                          # multiply
    0xD8: g(".##.", "#..#", "#.##", "##.#", ".##."),              # O stroke
    0xDE: g("#..", "###", "#.#", "###", "#.."),                   # Thorn
    0xDF: g(".#.", "#.#", "##.", "#.#", "##."),                   # sharp s
    0xE6: g(".####", "#.###", "#.#..", ".####"),                  # ae
    0xE7: g(".##", "#..", ".##", ".#."),                          # c cedilla
    0xF0: g("##.", "..#", ".##", "#.#", ".#."),                   # eth
    0xF7: g(".#.", "...", "###", "...", ".#."),                   # divide
    0xF8: g(".##", "#.#", "#.#", "##."),                          # o stroke
    0xFE: g("#..", "##.", "#.#", "##.", "#.."),                   # thorn
}

# A small chequer, so a character the font lacks shows as a mark of its own
# rather than as a box the size of a capital.
NOTDEF = g("#.#", ".#.", "#.#", ".#.", "#.#")


def accented(base, accent):
    """Puts a 1-row accent over the lower body of base."""
    if base in CAPITAL_BODIES:
        body = list(CAPITAL_BODIES[base])
        gap = []
    else:
        body = list(SMALL_BODIES[base])
        gap = [""]
    mark = ACCENTS[max(3, len(body[0]))][accent]
    width = max(len(body[0]), len(mark))
    body = [centred(row, width) for row in body]
    return [centred(mark, width)] + gap + body


def centred(row, width):
    if not row:
        return "." * width
    left = (width - len(row)) // 2
    return "." * left + row + "." * (width - len(row) - left)


def all_glyphs():
    """(code point, rows or None for a blank glyph), sorted by code point."""
    table = {ord(ch): rows for ch, rows in GLYPHS.items()}
    for code, (base, accent) in ACCENTED.items():
        table[code] = accented(base, accent)
    table.update(LATIN1_OTHERS)
    for code in list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)):
        if code not in table:
            sys.exit("make_track_font.py: no glyph for U+%04X" % code)
    return sorted(table.items())


def check(code, rows):
    if len(rows) != ROWS:
        sys.exit("U+%04X: %d rows, expected %d" % (code, len(rows), ROWS))
    width = max(len(r) for r in rows)
    for r in rows:
        if r and len(r) != width or set(r) - set("#."):
            sys.exit("U+%04X: ragged or unknown row %r" % (code, r))
    return width


def pixel_outline(rows):
    """The outline of the pixels as closed polygons of grid points.

    Each pixel contributes its four edges in clockwise order (y up, as
    TrueType wants for filled areas); edges shared by two pixels cancel, and
    what is left is chained into contours. Where two pixels touch only at a
    corner the contour turns rather than crossing, which keeps the contours
    simple. Points in a straight line are dropped.
    """
    filled = set()
    for r, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                filled.add((x, ROWS - 1 - r))      # y counted up from baseline
    edges = {}
    for x, y in filled:
        square = [(x, y), (x, y + 1), (x + 1, y + 1), (x + 1, y)]
        for i in range(4):
            a, b = square[i], square[(i + 1) % 4]
            if (b, a) in edges.get(b, {}):
                del edges[b][(b, a)]
            else:
                edges.setdefault(a, {})[(a, b)] = b
    contours = []
    while True:
        start = next((p for p in sorted(edges) if edges[p]), None)
        if start is None:
            break
        contour = [start]
        prev_dir = None
        point = start
        while True:
            choices = sorted(edges[point].values())
            if len(choices) > 1 and prev_dir is not None:
                # Turn right (clockwise) at a corner shared by two pixels.
                dx, dy = prev_dir
                right = (point[0] + dy, point[1] - dx)
                nxt = right if right in choices else choices[0]
            else:
                nxt = choices[0]
            del edges[point][(point, nxt)]
            prev_dir = (nxt[0] - point[0], nxt[1] - point[1])
            point = nxt
            if point == start:
                break
            contour.append(point)
        contours.append(simplify(contour))
    return contours


def simplify(points):
    out = []
    n = len(points)
    for i in range(n):
        a, b, c = points[i - 1], points[i], points[(i + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) != (b[1] - a[1]) * (c[0] - b[0]):
            out.append(b)
    return out


def draw(rows):
    pen = TTGlyphPen(None)
    for contour in pixel_outline(rows):
        pen.moveTo((contour[0][0] * PIXEL, contour[0][1] * PIXEL))
        for x, y in contour[1:]:
            pen.lineTo((x * PIXEL, y * PIXEL))
        pen.closePath()
    return pen.glyph()


def build(path):
    glyph_order = [".notdef"]
    cmap = {}
    glyphs = {".notdef": draw(NOTDEF)}
    metrics = {".notdef": ((check(0, NOTDEF) + LETTER_GAP) * PIXEL, 0)}
    for code, rows in all_glyphs():
        name = "uni%04X" % code
        glyph_order.append(name)
        cmap[code] = name
        if rows is None:
            glyphs[name] = TTGlyphPen(None).glyph()
            metrics[name] = (SPACE_ADVANCE * PIXEL, 0)
        else:
            width = check(code, rows)
            glyphs[name] = draw(rows)
            metrics[name] = ((width + LETTER_GAP) * PIXEL, 0)

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(glyph_order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    # Left side bearings are the glyphs' own left edges (0 for most).
    glyf = fb.font["glyf"]
    hmtx = {}
    for name in glyph_order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        lsb = getattr(glyph, "xMin", 0) if glyph.numberOfContours else 0
        hmtx[name] = (metrics[name][0], lsb)
    fb.setupHorizontalMetrics(hmtx)
    fb.setupHorizontalHeader(ascent=ASCENDER, descent=DESCENDER, lineGap=0)
    fb.setupHead(unitsPerEm=UNITS_PER_EM, created=FONT_DATE,
                 modified=FONT_DATE, fontRevision=float(VERSION),
                 flags=0b1011, lowestRecPPEM=10)
    fb.setupNameTable({
        "copyright": COPYRIGHT,
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": "%s;%s" % (FAMILY, VERSION),
        "fullName": FAMILY,
        "version": "Version " + VERSION,
        "psName": FAMILY.replace(" ", "") + "-Regular",
        "designer": "The Quindle developers",
        "description": "A 5-pixel font drawn on the grid of size 10.",
        "licenseDescription": "This Font Software is licensed under the SIL "
                              "Open Font License, Version 1.1.",
        "licenseInfoURL": "https://openfontlicense.org",
    }, mac=False)
    fb.setupOS2(version=4, usWeightClass=400, usWidthClass=5, fsType=0,
                achVendID="NONE", fsSelection=0x40,
                sTypoAscender=ASCENDER, sTypoDescender=DESCENDER,
                sTypoLineGap=0, usWinAscent=ASCENDER,
                usWinDescent=-DESCENDER, sxHeight=4 * PIXEL,
                sCapHeight=5 * PIXEL, ulUnicodeRange1=0b11,
                ulCodePageRange1=1, usDefaultChar=0, usBreakChar=32)
    fb.setupPost(keepGlyphNames=False, underlinePosition=-PIXEL,
                 underlineThickness=PIXEL)
    fb.setupMaxp()
    # A pre-program marks the font as carrying TrueType hinting, so FreeType
    # scales the outlines as they are instead of handing them to its
    # auto-hinter. The outlines already lie on the pixel grid and come out the
    # same in every hinting mode of today's FreeType; this keeps an older or
    # differently built FreeType from second-guessing them. The program only
    # switches on dropout control.
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromAssembly(
        ["PUSHW[ ]", "511", "SCANCTRL[ ]", "PUSHB[ ]", "4", "SCANTYPE[ ]"])
    fb.font["prep"] = prep
    maxp = fb.font["maxp"]
    maxp.maxZones = 1
    maxp.maxStackElements = 2
    fb.save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "quindle", "track.ttf")
    build(os.path.normpath(path))
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
