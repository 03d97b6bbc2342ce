#!/usr/bin/python3
# Draws every image of the data folder quindle/gfx/: the splash card, the game
# screen's background, the sprite sheet (dice, pointer, pips, arrows, on-screen
# keyboard), the menu frames, the music player's panel sheet and the six
# backdrop dice; and the desktop's icons in desktop/icons/ (a die showing five
# on a felt tile, 16 to 256 pixels and scalable).  The output is deterministic:
# fixed seeds, no timestamps, so a re-run rewrites the same bytes.
#
# Run from anywhere:  /usr/bin/python3 tools/make_artwork.py [--icons]
# (--icons draws only the icons).
# Needs the Debian packages python3-pil, python3-numpy and fonts-liberation2.
#
# Two facts about the console shape everything here:
# - The screen is RGB565.  Every image is quantised to RGB565 here, with a light
#   ordered dither, so the files hold exactly what the console shows.
# - The game converts the images to the screen format, which throws away a PNG
#   alpha channel.  Transparency is therefore a colour key, magenta, saved as
#   the PNG's tRNS colour.  Anti-aliased edges are only ever blended against a
#   known opaque colour (never against the key, or they would show pink
#   fringes); edges that border the key are hard.

import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "quindle", "gfx")
ICON_DIR = os.path.join(ROOT, "desktop", "icons")
FONT_DIR = "/usr/share/fonts/truetype/liberation2"
FONT_BOLD = os.path.join(FONT_DIR, "LiberationSans-Bold.ttf")

KEY = (255, 0, 255)
SUPERSAMPLE = 8

# Colours the game draws its texts in; the artwork is chosen to carry them.
TEXT_GOLD = (249, 202, 0)
TITLE_GREEN = (163, 201, 163)
ASSIST_GREEN = (127, 168, 92)
MENU_FILL = (0, 97, 0)


# ---------------------------------------------------------------------------
# RGB565 quantisation

def _expand5(v):
    return (v << 3) | (v >> 2)


def _expand6(v):
    return (v << 2) | (v >> 4)


LEVELS5 = np.array([_expand5(v) for v in range(32)], dtype=float)
LEVELS6 = np.array([_expand6(v) for v in range(64)], dtype=float)

# 4x4 Bayer thresholds, strictly inside (-0.5, 0.5): a colour that already is
# an RGB565 value never moves, so flat areas stay flat and only gradients and
# blended edges get the dither pattern.
BAYER4 = (np.array([[0, 8, 2, 10],
                    [12, 4, 14, 6],
                    [3, 11, 1, 9],
                    [15, 7, 13, 5]], dtype=float) + 0.5) / 16.0 - 0.5


def snap(colour):
    """The RGB565 colour nearest to an 8-bit colour, as 8-bit values."""
    r, g, b = colour
    return (int(LEVELS5[np.abs(LEVELS5 - r).argmin()]),
            int(LEVELS6[np.abs(LEVELS6 - g).argmin()]),
            int(LEVELS5[np.abs(LEVELS5 - b).argmin()]))


def _quantise_channel(x, levels, offset):
    x = np.clip(x, 0.0, 255.0)
    idx = np.clip(np.searchsorted(levels, x, side="right") - 1, 0, len(levels) - 2)
    lo = levels[idx]
    hi = levels[idx + 1]
    t = (x - lo) / (hi - lo)
    return np.where(t > 0.5 + offset, hi, lo)


def quantise(rgb, dither=True):
    """Float RGB (h, w, 3) to uint8 RGB whose every pixel is an RGB565 value."""
    h, w, _ = rgb.shape
    if dither:
        offset = np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w]
    else:
        offset = np.zeros((h, w))
    out = np.empty((h, w, 3), dtype=np.uint8)
    out[..., 0] = _quantise_channel(rgb[..., 0], LEVELS5, offset)
    out[..., 1] = _quantise_channel(rgb[..., 1], LEVELS6, offset)
    out[..., 2] = _quantise_channel(rgb[..., 2], LEVELS5, offset)
    return out


def is_key565(pixels):
    """Pixels that the 16-bit screen format would read as the colour key."""
    return (pixels[..., 0] >= 248) & (pixels[..., 1] <= 3) & (pixels[..., 2] >= 248)


def finish(rgb, keyed=None, dither=True):
    """Quantise, stamp the key colour into keyed pixels, refuse key lookalikes."""
    out = quantise(rgb, dither)
    if keyed is not None:
        out[keyed] = KEY
        bad = is_key565(out) & ~keyed
    else:
        bad = is_key565(out)
    if bad.any():
        ys, xs = np.nonzero(bad)
        raise ValueError("visible pixel reads as the colour key at (%d, %d)" % (xs[0], ys[0]))
    return out


def save(pixels, name, keyed):
    image = Image.fromarray(pixels, "RGB")
    path = os.path.join(OUT_DIR, name)
    if keyed:
        image.save(path, transparency=KEY)
    else:
        image.save(path)


# ---------------------------------------------------------------------------
# Painting on float canvases

def canvas(w, h, colour=(0, 0, 0)):
    c = np.empty((h, w, 3), dtype=float)
    c[...] = colour
    return c


def blend(target, cover, colour):
    """Paint colour (a tuple or an (h, w, 3) array) through coverage 0..1."""
    a = np.clip(cover, 0.0, 1.0)[..., None]
    target[...] = target * (1.0 - a) + np.asarray(colour, dtype=float) * a


def vgradient(w, h, top, bottom, y0=0, y1=None):
    """Vertical gradient filling (h, w): top colour at row y0, bottom at y1."""
    if y1 is None:
        y1 = h - 1
    t = np.clip((np.arange(h, dtype=float) - y0) / max(1, y1 - y0), 0.0, 1.0)
    top = np.asarray(top, dtype=float)
    bottom = np.asarray(bottom, dtype=float)
    rows = top[None, :] * (1.0 - t[:, None]) + bottom[None, :] * t[:, None]
    return np.repeat(rows[:, None, :], w, axis=1)


def supersampled(w, h, draw):
    """Coverage (h, w) of whatever draw(ImageDraw, scale) paints at 8x."""
    s = SUPERSAMPLE
    im = Image.new("L", (w * s, h * s), 0)
    draw(ImageDraw.Draw(im), s)
    return np.asarray(im.resize((w, h), Image.BOX), dtype=float) / 255.0


def cover_rect(w, h, x0, y0, x1, y1, radius=0.0):
    """Coverage of a (rounded) rectangle whose edges are x0..x1, y0..y1."""
    def draw(d, s):
        box = [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]
        if radius > 0:
            d.rounded_rectangle(box, radius=radius * s, fill=255)
        else:
            d.rectangle(box, fill=255)
    return supersampled(w, h, draw)


def cover_ellipse(w, h, cx, cy, rx, ry=None):
    ry = rx if ry is None else ry

    def draw(d, s):
        d.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s - 1, (cy + ry) * s - 1], fill=255)
    return supersampled(w, h, draw)


def rect_mask(w, h, x0, y0, x1, y1):
    """Boolean mask of the pixels x0..x1, y0..y1 (inclusive)."""
    m = np.zeros((h, w), dtype=bool)
    m[max(0, y0):y1 + 1, max(0, x0):x1 + 1] = True
    return m


def font(size, path=FONT_BOLD):
    return ImageFont.truetype(path, size)


def text_cover(w, h, text, fnt, x, y, anchor="la"):
    """Coverage of a text rendered at its natural size (hinted, crisp)."""
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).text((x, y), text, font=fnt, fill=255, anchor=anchor)
    return np.asarray(im, dtype=float) / 255.0


def text_centred(w, h, text, fnt, cx, cy):
    """Coverage of a text whose ink box is centred on (cx, cy), snapped to pixels."""
    left, top, right, bottom = fnt.getbbox(text, anchor="ls")
    x = int(round(cx - (left + right) / 2.0))
    y = int(round(cy - (top + bottom) / 2.0))
    return text_cover(w, h, text, fnt, x, y, anchor="ls")


def box_blur(a, radius):
    """Separable box blur of a 2-D array, edges clamped."""
    if radius <= 0:
        return a
    k = 2 * radius + 1
    p = np.pad(a, radius, mode="edge")
    c = np.cumsum(np.pad(p, ((0, 0), (1, 0))), axis=1)
    a = (c[:, k:] - c[:, :-k]) / k
    c = np.cumsum(np.pad(a, ((1, 0), (0, 0))), axis=0)
    return (c[k:, :] - c[:-k, :]) / k


def felt_texture(w, h, seed, strength):
    """Soft mottled noise around 0, deterministic for a given seed."""
    rng = np.random.RandomState(seed)
    coarse = box_blur(rng.normal(0.0, 1.0, (h, w)), 3)
    fine = box_blur(rng.normal(0.0, 1.0, (h, w)), 1)
    coarse /= coarse.std() + 1e-9
    fine /= fine.std() + 1e-9
    return (0.6 * coarse + 0.4 * fine) * strength


def pixel_polygon(w, h, points):
    """Boolean mask of the pixels whose centres lie inside the polygon."""
    ys, xs = np.mgrid[0:h, 0:w]
    px = xs + 0.5
    py = ys + 0.5
    inside = np.zeros((h, w), dtype=bool)
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        crosses = (y1 > py) != (y2 > py)
        with np.errstate(divide="ignore", invalid="ignore"):
            xcross = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
        inside ^= crosses & (px < xcross)
    return inside


def erode4(mask):
    """Pixels of mask whose four neighbours are all in mask."""
    p = np.pad(mask, 1, constant_values=False)
    return mask & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]


def dilate8(mask):
    p = np.pad(mask, 1, constant_values=False)
    out = mask.copy()
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            out |= p[dy:dy + mask.shape[0], dx:dx + mask.shape[1]]
    return out


def shift(mask, dx, dy):
    out = np.zeros_like(mask)
    h, w = mask.shape
    out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] = \
        mask[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
    return out


# ---------------------------------------------------------------------------
# Dice, drawn from signed distances so any size and angle stays clean

PIP_LAYOUT = {
    1: [(0, 0)],
    2: [(1, -1), (-1, 1)],
    3: [(1, -1), (0, 0), (-1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}

IVORY_DIE = {
    "light": (255, 251, 238), "dark": (222, 210, 182), "edge": (150, 134, 104),
    "pip": (30, 26, 30), "pip_rim": (120, 108, 92), "ace": (178, 28, 24),
}

GOLD_DIE = {
    "light": (255, 236, 150), "dark": (226, 162, 40), "edge": (150, 92, 10),
    "pip": (52, 28, 4), "pip_rim": (140, 92, 24), "ace": (150, 20, 8),
}


def _rounded_box_sdf(px, py, half, radius):
    qx = np.abs(px) - (half - radius)
    qy = np.abs(py) - (half - radius)
    outside = np.hypot(np.maximum(qx, 0.0), np.maximum(qy, 0.0))
    return outside + np.minimum(np.maximum(qx, qy), 0.0) - radius


def render_die(w, h, cx, cy, side, face, style, angle=0.0, pip_scale=1.0,
               corner=0.2, bevel=0.09, frame=None):
    """A die face as (colour, alpha) arrays of (h, w), supersampled.

    (cx, cy) is the centre in pixels, side the edge length, angle in degrees.
    frame, if given, is (width, colour): a bright ring just outside the body."""
    s = SUPERSAMPLE
    ys, xs = np.mgrid[0:h * s, 0:w * s]
    gx = (xs + 0.5) / s - cx
    gy = (ys + 0.5) / s - cy
    a = np.radians(angle)
    lx = gx * np.cos(a) + gy * np.sin(a)
    ly = -gx * np.sin(a) + gy * np.cos(a)
    half = side / 2.0
    d = _rounded_box_sdf(lx, ly, half, side * corner)

    t = np.clip((lx + ly) / (2.0 * side) + 0.5, 0.0, 1.0)
    light = np.asarray(style["light"], float)
    dark = np.asarray(style["dark"], float)
    col = light * (1.0 - t[..., None]) + dark * t[..., None]
    # Bevel: the rim darkens toward the edge, more on the lower right.
    bw = side * bevel
    rim = np.clip(1.0 + d / bw, 0.0, 1.0)
    lower_right = np.clip(0.5 + (lx + ly) / (2.0 * side), 0.0, 1.0)
    rim_amount = rim * (0.35 + 0.65 * lower_right)
    blend_col = np.asarray(style["edge"], float)
    col = col * (1.0 - rim_amount[..., None]) + blend_col * rim_amount[..., None]
    # A soft highlight along the upper-left rim.
    upper_left = np.clip(0.5 - (lx + ly) / (2.0 * side), 0.0, 1.0)
    shine = np.clip(1.0 - np.abs(d + bw * 1.2) / (bw * 0.8), 0.0, 1.0) * upper_left * 0.8
    col = col * (1.0 - shine[..., None]) + 255.0 * shine[..., None]

    offset = side * 0.26
    radius = side * 0.095 * pip_scale
    for (ox, oy) in PIP_LAYOUT[face]:
        r = radius * (1.35 if face == 1 else 1.0)
        pd = np.hypot(lx - ox * offset, ly - oy * offset) - r
        pip_col = np.asarray(style["ace"] if face == 1 else style["pip"], float)
        inside = np.clip(0.5 - pd * s / 1.0, 0.0, 1.0)
        # The pip is a hollow: its lower-right inner edge catches the light.
        lit = np.clip(((lx - ox * offset) + (ly - oy * offset)) / (r * 1.414), 0.0, 1.0)
        ring = np.clip(1.0 + pd / (r * 0.45), 0.0, 1.0) * lit * 0.75
        pc = pip_col * (1.0 - ring[..., None]) + np.asarray(style["pip_rim"], float) * ring[..., None]
        col = col * (1.0 - inside[..., None]) + pc * inside[..., None]

    alpha = np.clip(0.5 - d * s, 0.0, 1.0)
    if frame is not None:
        fw, fcol = frame
        ring = np.clip(0.5 - (d - fw) * s, 0.0, 1.0) * (1.0 - alpha)
        col = col * alpha[..., None] + np.asarray(fcol, float) * ring[..., None]
        alpha = alpha + ring
        col = col / np.maximum(alpha, 1e-6)[..., None]

    # Down to pixels: average premultiplied colour over each s x s block.
    pre = col * alpha[..., None]
    pre = pre.reshape(h, s, w, s, 3).mean(axis=(1, 3))
    cov = alpha.reshape(h, s, w, s).mean(axis=(1, 3))
    out = pre / np.maximum(cov, 1e-6)[..., None]
    return out, cov


def paste_die(img, x, y, size, face, angle, style=IVORY_DIE):
    """A small tilted die blended onto an opaque part of img, top-left at x, y."""
    box = int(np.ceil(size * 1.5))
    col, cov = render_die(box, box, box / 2.0, box / 2.0, size, face, style, angle=angle)
    sub = img[y:y + box, x:x + box]
    shadow = np.zeros_like(cov)
    shadow[1:, 1:] = cov[:-1, :-1]
    blend(sub, shadow * 0.5, (0, 10, 4))
    blend(sub, cov, col)

# ---------------------------------------------------------------------------
# The game screen: score sheet on the left, dice station on the right

# Label rows of the score sheet; the game draws 12 pt text at these y values,
# whose capitals sit about 2..3 px below, so each row owns the band y+1..y+11.
UPPER_ROWS = [30, 41, 52, 63, 74, 85]
UPPER_TOTAL_ROWS = [96, 107]
LOWER_ROWS = [129, 140, 151, 162, 173, 184, 195]
LOWER_TOTAL_ROWS = [206, 217]

SHEET = (1, 29, 189, 231)        # left, top, right, bottom (inclusive)
SHEET_GUTTER_RIGHT = 23          # x 2..23 stays clear for the pointer
NUMBER_COLUMN = (146, 187)       # numbers start at x 150; a total may take four digits
STATION = (219, 29, 317, 235)
TRAY = (262, 33, 303, 206)
DICE_X = 267
DICE_Y = [38 + 33 * i for i in range(5)]
ROLL_BUTTON = (266, 211, 299, 231)
PAUSE_BUTTON = (224, 211, 259, 231)
PIP_WELL = (305, 212, 313, 230)
PIP_YS = [212, 219, 226]

FELT = snap((20, 86, 46))
HEADER = snap((8, 40, 24))
RULE_GOLD = snap((196, 154, 40))
RULE_DIM = snap((120, 96, 36))
SHEET_FILL = snap((12, 46, 32))
SHEET_ROW_A = snap((16, 56, 38))
SHEET_ROW_B = snap((12, 46, 32))
SHEET_NUMBER_A = snap((10, 40, 28))
SHEET_NUMBER_B = snap((8, 34, 24))
SHEET_TOTAL = snap((6, 28, 20))
SHEET_TOTAL_NUMBER = snap((4, 22, 16))
STATION_FILL = snap((12, 46, 32))
TRAY_FILL = snap((10, 60, 36))
PIP_WELL_FILL = snap((6, 24, 16))
PIP_SOCKET = snap((44, 40, 24))
BRASS_LIGHT = (255, 232, 150)
BRASS_DARK = (200, 138, 30)
BRASS_EDGE = snap((70, 44, 8))
INK = snap((34, 22, 6))


def draw_panel(img, box, fill, border, radius=4.0, background=None):
    """A rounded panel with a one-pixel border, blended onto what is there."""
    w = img.shape[1]
    h = img.shape[0]
    x0, y0, x1, y1 = box
    outer = cover_rect(w, h, x0, y0, x1 + 1, y1 + 1, radius)
    inner = cover_rect(w, h, x0 + 1, y0 + 1, x1, y1, max(0.0, radius - 1))
    blend(img, outer, border)
    blend(img, inner, fill)


def draw_button(img, box, under, label=None, symbol=None):
    """A brass push button covering exactly box (inclusive), on colour under."""
    x0, y0, x1, y1 = box
    bw = x1 - x0 + 1
    bh = y1 - y0 + 1
    face = canvas(bw, bh, under)
    body = cover_rect(bw, bh, 0, 0, bw, bh, 4.0)
    blend(face, body, BRASS_EDGE)
    inner = cover_rect(bw, bh, 1, 1, bw - 1, bh - 1, 3.0)
    blend(face, inner, vgradient(bw, bh, BRASS_LIGHT, BRASS_DARK, 1, bh - 2))
    # A lighter top lip and a darker base give the face some relief.
    lip = cover_rect(bw, bh, 2, 1, bw - 2, 2, 0)
    blend(face, lip * 0.7, (255, 248, 210))
    base = cover_rect(bw, bh, 2, bh - 3, bw - 2, bh - 1, 1.0)
    blend(face, base * 0.55, (150, 96, 14))
    if label is not None:
        cov = text_centred(bw, bh, label, font(10), bw / 2.0, bh / 2.0 - 0.5)
        blend(face, cov, INK)
    if symbol == "pause":
        for bx in (bw / 2.0 - 5, bw / 2.0 + 1):
            bar = cover_rect(bw, bh, bx, 5, bx + 4, bh - 6, 1.0)
            blend(face, bar, INK)
    img[y0:y1 + 1, x0:x1 + 1] = face
    return img


def make_background():
    w, h = 320, 240
    img = canvas(w, h, FELT)
    # Baize: a faint mottle and a slight darkening toward the edges.
    img += felt_texture(w, h, 11, 2.2)[..., None] * np.array([0.6, 1.0, 0.7])
    ys, xs = np.mgrid[0:h, 0:w]
    vignette = ((xs - 160) / 200.0) ** 2 + ((ys - 120) / 160.0) ** 2
    img *= (1.0 - 0.22 * np.clip(vignette, 0, 1))[..., None]

    # Heading band behind the player's name.
    img[0:27] = vgradient(w, 27, snap((12, 52, 30)), HEADER)
    img[27] = RULE_GOLD
    img[28] = snap((4, 22, 12))
    paste_die(img, 14, 1, 17, 5, -14.0)
    paste_die(img, w - 14 - 26, 1, 17, 6, 11.0)

    # Score sheet.
    x0, y0, x1, y1 = SHEET
    draw_panel(img, SHEET, SHEET_FILL, RULE_DIM, 4.0)
    nx0, nx1 = NUMBER_COLUMN
    left = SHEET_GUTTER_RIGHT + 1
    right = nx1

    def row_band(y, fill, number_fill):
        img[y + 1:y + 12, left:right + 1] = fill
        img[y + 1:y + 12, nx0:nx1 + 1] = number_fill

    for rows in (UPPER_ROWS, LOWER_ROWS):
        for i, y in enumerate(rows):
            if i % 2 == 0:
                row_band(y, SHEET_ROW_A, SHEET_NUMBER_A)
            else:
                row_band(y, SHEET_ROW_B, SHEET_NUMBER_B)
    for rows in (UPPER_TOTAL_ROWS, LOWER_TOTAL_ROWS):
        for y in rows:
            row_band(y, SHEET_TOTAL, SHEET_TOTAL_NUMBER)
        # A gold rule sets the totals apart from the categories above them; it
        # takes the last row of the band above, which the capitals never reach.
        img[rows[0], left:right + 1] = RULE_GOLD
    # The number column is ruled off from the labels.
    for top, bottom in ((UPPER_ROWS[0] + 1, UPPER_TOTAL_ROWS[-1] + 11),
                        (LOWER_ROWS[0] + 1, LOWER_TOTAL_ROWS[-1] + 11)):
        img[top:bottom + 1, nx0 - 1] = RULE_DIM
    # Grand total: a double rule above it.
    img[LOWER_TOTAL_ROWS[1], left:right + 1] = RULE_GOLD
    # Between the two halves of the sheet: a thin ornamental rule.
    mid = (UPPER_TOTAL_ROWS[-1] + 12 + LOWER_ROWS[0]) // 2 + 1
    img[mid, left + 6:right - 5] = RULE_DIM

    # Dice station.
    draw_panel(img, STATION, STATION_FILL, RULE_DIM, 4.0)
    tx0, ty0, tx1, ty1 = TRAY
    draw_panel(img, TRAY, TRAY_FILL, snap((2, 14, 8)), 4.0)
    # Inner shadow along the top and left of the well, kept clear of the dice.
    img[ty0 + 1, tx0 + 3:tx1 - 2] = snap((6, 36, 22))
    img[ty0 + 2, tx0 + 3:tx1 - 2] = snap((8, 48, 29))
    img[ty0 + 3:ty1 - 2, tx0 + 1] = snap((6, 36, 22))
    img[ty0 + 3:ty1 - 2, tx0 + 2] = snap((8, 48, 29))
    img[ty1 - 1, tx0 + 3:tx1 - 2] = snap((16, 74, 44))

    draw_button(img, ROLL_BUTTON, STATION_FILL, label="ROLL")
    draw_button(img, PAUSE_BUTTON, STATION_FILL, symbol="pause")

    px0, py0, px1, py1 = PIP_WELL
    draw_panel(img, (px0 - 1, py0 - 1, px1 + 1, py1 + 1), PIP_WELL_FILL, snap((2, 12, 8)), 2.0)
    for y in PIP_YS:
        sub = img[y:y + 5, px0:px0 + 9]
        blend(sub, cover_rect(9, 5, 0, 0, 9, 5, 2.5), PIP_SOCKET)
    return img


# ---------------------------------------------------------------------------
# The sprite sheet

SHEET_W, SHEET_H = 240, 182
CURSOR_BOX = (0, 64, 22, 17)
PIP_BOX = (123, 65, 9, 5)
ARROW_UP_BOX = (133, 65, 8, 14)      # increase, points right
ARROW_DOWN_BOX = (141, 65, 8, 14)    # decrease, points left
KEYBOARD_BOX = (0, 82, 240, 100)

POINTER_OUTLINE = snap((16, 20, 10))
POINTER_LIGHT = (255, 250, 214)
POINTER_DARK = (240, 176, 24)


def die_sprite(face, held):
    """One 32 x 32 cell, opaque, its corners blended into the tray colour."""
    cell = canvas(32, 32, TRAY_FILL)
    if held:
        col, cov = render_die(32, 32, 16.0, 16.0, 28.0, face, GOLD_DIE, corner=0.2,
                              frame=(1.6, (255, 246, 170)))
    else:
        # A soft shadow on the tray, then the ivory die over it.
        shadow = cover_rect(32, 32, 2.0, 2.5, 31.5, 31.5, 6.5)
        blend(cell, shadow * 0.45, snap((2, 20, 10)))
        col, cov = render_die(32, 32, 16.0, 16.0, 29.0, face, IVORY_DIE, corner=0.2)
    blend(cell, cov, col)
    return cell


def pixel_sprite(w, h, inside, light, dark, outline, shadow=None):
    """Hard-edged sprite: inside filled with a vertical gradient, ringed by an
    outline, optionally a one-pixel drop shadow; the rest is keyed."""
    img = vgradient(w, h, light, dark, int(np.nonzero(inside.any(1))[0][0]),
                    int(np.nonzero(inside.any(1))[0][-1]))
    edge = inside & ~erode4(inside)
    img[edge] = outline
    keyed = ~inside
    if shadow is not None:
        drop = shift(inside, 1, 1) & ~inside
        img[drop] = shadow
        keyed &= ~drop
    img[keyed] = KEY
    return img, keyed


def make_cursor():
    w, h = 22, 17
    # A right-pointing arrow whose point is the pixel (21, 6): the name entry
    # picks the key one pixel right of it, on the same row.
    pts = [(0.2, 3.2), (11.3, 3.2), (11.3, 0.2), (22.4, 6.5),
           (11.3, 12.8), (11.3, 9.8), (0.2, 9.8)]
    inside = pixel_polygon(w, h, pts)
    assert inside[6, 21] and inside[:, 21].sum() == 1
    img, keyed = pixel_sprite(w, h, inside, POINTER_LIGHT, POINTER_DARK, POINTER_OUTLINE,
                              shadow=snap((6, 8, 4)))
    # The shadow must not reach the point's column, or the point would look
    # lower and blunter than the pixel that actually selects.
    keyed[:, 21] = ~inside[:, 21]
    img[keyed] = KEY
    return img, keyed


def make_arrow(pointing_right):
    w, h = 8, 14
    # Fourteen rows with the point on the middle two, so it lines up with the
    # value between the arrows.
    if pointing_right:
        pts = [(0.2, -0.4), (8.7, 7.0), (0.2, 14.4)]
    else:
        pts = [(7.8, -0.4), (-0.7, 7.0), (7.8, 14.4)]
    inside = pixel_polygon(w, h, pts)
    return pixel_sprite(w, h, inside, POINTER_LIGHT, POINTER_DARK, POINTER_OUTLINE)


def make_pip():
    """A lit roll lamp, blended into the pip well's colour."""
    img = canvas(9, 5, PIP_WELL_FILL)
    blend(img, cover_rect(9, 5, 0, 0, 9, 5, 2.5), snap((120, 70, 6)))
    blend(img, cover_rect(9, 5, 0.6, 0.6, 8.4, 4.4, 1.9),
          vgradient(9, 5, (255, 244, 170), (240, 160, 20), 0, 4))
    blend(img, cover_rect(9, 5, 2, 1, 6, 2, 0.5) * 0.6, (255, 255, 236))
    return img


# The on-screen keyboard; boxes are inclusive (x0, y0, x1, y1) in the sprite,
# and the name entry tests the same boxes shifted by its screen position.
KEY_ROWS = [
    (1, 18, "1234567890", 0),
    (21, 38, "QWERTYUIOP", 0),
    (41, 58, "ASDFGHJKL", 1),
    (61, 78, "ZXCVBNM", 2),
]
SPACE_KEY = ("SPACE", (61, 81, 159, 98))
DELETE_KEY = ("DEL", (201, 1, 238, 18))
END_KEY = ("END", (201, 21, 238, 58))

KEY_PLATE = snap((22, 28, 22))
KEY_PLATE_EDGE = snap((52, 60, 48))
KEYCAP_LIGHT = (255, 250, 236)
KEYCAP_DARK = (222, 212, 186)
KEYCAP_EDGE = snap((120, 110, 88))
KEY_INK = snap((30, 28, 28))


def keyboard_keys():
    keys = []
    for y0, y1, letters, first in KEY_ROWS:
        for i, ch in enumerate(letters):
            c = first + i
            keys.append((ch, (1 + 20 * c, y0, 19 + 20 * c, y1)))
    keys.append(SPACE_KEY)
    keys.append(DELETE_KEY)
    keys.append(END_KEY)
    return keys


def draw_keycap(img, box, label, light, dark, ink, size):
    x0, y0, x1, y1 = box
    kw = x1 - x0 + 1
    kh = y1 - y0 + 1
    cap = canvas(kw, kh, KEY_PLATE)
    blend(cap, cover_rect(kw, kh, 0, 0, kw, kh, 2.5), KEYCAP_EDGE)
    blend(cap, cover_rect(kw, kh, 0, 0, kw, kh - 1, 2.5),
          vgradient(kw, kh, light, dark, 0, kh - 2))
    # A lighter top edge reads as the rounded shoulder of a key.
    blend(cap, cover_rect(kw, kh, 2, 0, kw - 2, 1, 0) * 0.6, (255, 255, 250))
    cov = text_centred(kw, kh, label, font(size), kw / 2.0, (kh - 1) / 2.0)
    blend(cap, cov, ink)
    img[y0:y1 + 1, x0:x1 + 1] = cap


def make_keyboard():
    w, h = 240, 100
    img = canvas(w, h, KEY_PLATE)
    plate = cover_rect(w, h, 0, 0, w, h, 3.0) >= 0.5
    inner = erode4(plate)
    img[plate & ~inner] = KEY_PLATE_EDGE
    for label, box in keyboard_keys():
        if label == "SPACE":
            draw_keycap(img, box, label, KEYCAP_LIGHT, KEYCAP_DARK, snap((90, 82, 70)), 9)
        elif label in ("DEL", "END"):
            draw_keycap(img, box, label, (255, 226, 120), (214, 150, 28), INK, 11)
        else:
            draw_keycap(img, box, label, KEYCAP_LIGHT, KEYCAP_DARK, KEY_INK, 12)
    keyed = ~plate
    img[keyed] = KEY
    return img, keyed


def make_sprites():
    img = canvas(SHEET_W, SHEET_H, KEY)
    keyed = np.ones((SHEET_H, SHEET_W), dtype=bool)

    def put(x, y, part, part_keyed=None):
        ph, pw = part.shape[:2]
        img[y:y + ph, x:x + pw] = part
        keyed[y:y + ph, x:x + pw] = False if part_keyed is None else part_keyed

    for face in range(1, 7):
        put(32 * (face - 1), 0, die_sprite(face, held=False))
        put(32 * (face - 1), 32, die_sprite(face, held=True))
    put(CURSOR_BOX[0], CURSOR_BOX[1], *make_cursor())
    put(PIP_BOX[0], PIP_BOX[1], make_pip())
    put(ARROW_UP_BOX[0], ARROW_UP_BOX[1], *make_arrow(True))
    put(ARROW_DOWN_BOX[0], ARROW_DOWN_BOX[1], *make_arrow(False))
    put(KEYBOARD_BOX[0], KEYBOARD_BOX[1], *make_keyboard())
    return img, keyed


# ---------------------------------------------------------------------------
# Menu frames: drawn whole over the green fill and the drifting dice, so the
# open middle is keyed and only the frame around it is opaque.

FRAME_TOP = snap((14, 58, 34))
FRAME_BOTTOM = snap((6, 34, 20))
FRAME_LINE = snap((212, 170, 52))
FRAME_SHADOW = snap((2, 16, 8))
TITLE_BAND_BOTTOM = 29        # the title (18 pt at y 5) fills about y 10..21
FOOT_BAND_TOP = 216           # the prompt line at y 220 and the version text


def make_menu_frame(plain):
    """menus.png (plain False) has side rails; menusplain.png (plain True)
    leaves the sides open, since its screens set text from x 0."""
    w, h = 320, 240
    img = vgradient(w, h, FRAME_TOP, FRAME_BOTTOM)
    img += felt_texture(w, h, 23, 1.6)[..., None] * np.array([0.5, 1.0, 0.6])
    if plain:
        x0, x1 = -8, w + 8
    else:
        x0, x1 = 8, w - 8
    opening = cover_rect(w, h, x0, TITLE_BAND_BOTTOM + 1, x1, FOOT_BAND_TOP, 6.0) >= 0.5
    line = dilate8(opening) & ~opening
    shade = dilate8(opening | line) & ~(opening | line)
    img[shade] = FRAME_SHADOW
    img[line] = FRAME_LINE
    # The title band: a brighter plate with a dark hairline above the gold.
    band = vgradient(w, TITLE_BAND_BOTTOM - 1, snap((20, 72, 42)), snap((8, 42, 24)))
    img[0:TITLE_BAND_BOTTOM - 1] = band + felt_texture(w, TITLE_BAND_BOTTOM - 1, 29, 1.2)[..., None]
    img[0] = snap((40, 100, 62))
    paste_die(img, 14, 2, 17, 5, -14.0)
    paste_die(img, w - 14 - 26, 2, 17, 6, 11.0)
    img[opening] = KEY
    return img, opening


# ---------------------------------------------------------------------------
# The music player's sheet: the sliding panel, the volume groove and knob

PANEL_W, PANEL_H = 102, 20
PANEL_LIGHT = (255, 250, 234)
PANEL_DARK = (236, 224, 194)
PANEL_EDGE = snap((84, 66, 36))


def make_mediaplayer():
    w, h = 102, 42
    img = canvas(w, h, KEY)
    keyed = np.ones((h, w), dtype=bool)

    # Panel: its left and bottom edges lie on the screen's edges when it is up,
    # so only the top and right carry an outline, and only the top-right
    # corner is rounded.
    r = 7.0
    ys, xs = np.mgrid[0:PANEL_H, 0:PANEL_W]
    cx, cy = PANEL_W - r, r
    in_corner = (xs + 0.5 > cx) & (ys + 0.5 < cy)
    inside = ~in_corner | (np.hypot(xs + 0.5 - cx, ys + 0.5 - cy) <= r)
    p = np.pad(inside, 1, constant_values=False)
    p[1:-1, 0] = inside[:, 0]          # nothing lies left of the panel
    p[-1, 1:-1] = inside[-1, :]        # nor below it
    interior = inside & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
    panel = vgradient(PANEL_W, PANEL_H, PANEL_LIGHT, PANEL_DARK, 1, PANEL_H - 1)
    highlight = interior & ~shift(interior, 0, 1)
    panel[highlight] = (255, 255, 250)
    panel[inside & ~interior] = PANEL_EDGE
    img[0:PANEL_H, 0:PANEL_W] = panel
    keyed[0:PANEL_H, 0:PANEL_W] = ~inside

    # Groove: always drawn at panel row 7, so its ends blend into those rows.
    groove = panel[7:13, 22:72].copy()
    blend(groove, cover_rect(50, 6, 0, 0, 50, 6, 3.0), snap((150, 132, 100)))
    blend(groove, cover_rect(50, 6, 1, 1, 49, 5, 2.0),
          vgradient(50, 6, (62, 52, 36), (104, 90, 64), 1, 4))
    img[20:26, 0:50] = groove
    keyed[20:26, 0:50] = False

    # Knob: a slim fader cap at the left of its cell, so that it stays on the
    # groove from level 0 to level 10 and clears the level text at x 75.
    kw, kh = 15, 16
    cap = pixel_polygon(kw, kh, [(0.1, 1.2), (1.2, 0.1), (5.8, 0.1), (6.9, 1.2),
                                 (6.9, 14.8), (5.8, 15.9), (1.2, 15.9), (0.1, 14.8)])
    knob, knob_keyed = pixel_sprite(kw, kh, cap, (255, 236, 160), (196, 130, 24),
                                    snap((52, 34, 6)))
    knob[7:9, 2:5] = snap((92, 60, 10))
    knob[9, 2:5] = snap((255, 240, 180))
    img[26:42, 0:15] = knob
    keyed[26:42, 0:15] = knob_keyed
    return img, keyed


# ---------------------------------------------------------------------------
# Backdrop dice: drawn faint (64/255) over the green fill, so they need bold
# pips and a hard keyed outline rather than soft edges.

BACKDROP_DIE = 48


def make_backdrop_die(face):
    s = BACKDROP_DIE
    col, cov = render_die(s, s, s / 2.0, s / 2.0, s - 1.0, face, IVORY_DIE,
                          pip_scale=1.25, corner=0.2, bevel=0.07)
    keyed = cov < 0.5
    img = col.copy()
    img[keyed] = KEY
    return img, keyed


# ---------------------------------------------------------------------------
# Splash card, shown as loaded (not converted) while the game starts.

def make_splash():
    w, h = 320, 240
    ys, xs = np.mgrid[0:h, 0:w]
    r = np.clip(np.hypot((xs - 160) / 190.0, (ys - 110) / 150.0), 0.0, 1.0)
    centre = np.array([30, 118, 64], float)
    edge = np.array([4, 40, 22], float)
    img = centre * (1.0 - r[..., None] ** 1.6) + edge * (r[..., None] ** 1.6)
    img += felt_texture(w, h, 5, 2.5)[..., None] * np.array([0.6, 1.0, 0.7])

    # A double gold border inset from the edge.
    for inset, colour, radius in ((5, FRAME_LINE, 9.0), (8, RULE_DIM, 6.0)):
        outer = cover_rect(w, h, inset, inset, w - inset, h - inset, radius)
        inner = cover_rect(w, h, inset + 1, inset + 1, w - inset - 1, h - inset - 1, radius - 1)
        blend(img, outer - inner, colour)

    # The name, in embossed gold.
    s = 4
    big = font(60 * s)
    layer = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(layer).text((160 * s, 80 * s), "QUINDLE", font=big, fill=255, anchor="mm")
    glyphs = np.asarray(layer.resize((w, h), Image.BOX), float) / 255.0
    layer = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(layer).text((160 * s, 80 * s), "QUINDLE", font=big, fill=255,
                               anchor="mm", stroke_width=3 * s)
    outline = np.asarray(layer.resize((w, h), Image.BOX), float) / 255.0
    rows = np.nonzero(glyphs.max(1) > 0.5)[0]
    top, bottom = rows[0], rows[-1]
    shadow = box_blur(np.roll(np.roll(outline, 4, axis=0), 3, axis=1), 2)
    blend(img, shadow * 0.75, (0, 12, 4))
    blend(img, outline, snap((46, 26, 0)))
    gold = vgradient(w, h, (255, 246, 176), (206, 128, 0), top, bottom)
    # A bright band just above the middle gives the letters a rounded face.
    t = (np.arange(h) - top) / float(bottom - top)
    shine = np.clip(1.0 - np.abs(t - 0.36) / 0.1, 0.0, 1.0)[:, None, None] * 0.35
    gold = gold * (1.0 - shine) + 255.0 * shine
    blend(img, glyphs, gold)

    # A fine rule under the name, with a small diamond at its middle.
    rule = cover_rect(w, h, 70, 118, 250, 119)
    blend(img, rule, FRAME_LINE)
    diamond = supersampled(w, h, lambda d, k: d.polygon(
        [(160 * k, 114.5 * k), (164.5 * k, 118.5 * k), (160 * k, 122.5 * k), (155.5 * k, 118.5 * k)],
        fill=255))
    blend(img, diamond, FRAME_LINE)

    # Five dice of a kind, tumbling to rest.
    placements = [(-100, 6, -16.0), (-50, -4, 9.0), (0, 4, -5.0), (50, -5, 13.0), (100, 5, -10.0)]
    size = 38.0
    box = 64
    for dx, dy, angle in placements:
        cx = 160 + dx
        cy = 172 + dy
        x0 = cx - box // 2
        y0 = cy - box // 2
        col, cov = render_die(box, box, box / 2.0, box / 2.0, size, 5, IVORY_DIE, angle=angle)
        sub = img[y0:y0 + box, x0:x0 + box]
        soft = box_blur(np.roll(np.roll(cov, 4, axis=0), 3, axis=1), 2)
        blend(sub, soft * 0.6, (0, 14, 6))
        blend(sub, cov, col)
    return img


# ---------------------------------------------------------------------------
# The desktop's icons: the game's green felt on a rounded tile, a die showing
# five on it.  Unlike the game's images they keep full colour and a real alpha
# channel, since the desktop draws them over anything.

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICON_FELT_CENTRE = (30, 118, 64)
ICON_FELT_EDGE = (4, 52, 28)


def make_icon(size):
    inset = size / 32.0
    radius = size * 0.2
    tile = cover_rect(size, size, inset, inset, size - inset, size - inset, radius)
    ys, xs = np.mgrid[0:size, 0:size]
    r = np.clip(np.hypot(xs + 0.5 - size / 2.0, ys + 0.5 - size * 0.42) / (size * 0.62), 0.0, 1.0)
    centre = np.array(ICON_FELT_CENTRE, float)
    edge = np.array(ICON_FELT_EDGE, float)
    img = centre * (1.0 - r[..., None] ** 1.5) + edge * (r[..., None] ** 1.5)
    # A thin gold rule inside the tile's edge, as on the splash card, where it can show.
    if size >= 32:
        line = size / 48.0
        outer = cover_rect(size, size, inset * 3, inset * 3, size - inset * 3, size - inset * 3, radius * 0.8)
        inner = cover_rect(size, size, inset * 3 + line, inset * 3 + line,
                           size - inset * 3 - line, size - inset * 3 - line, radius * 0.8 - line)
        blend(img, outer - inner, FRAME_LINE)
    side = size * (0.64 if size >= 32 else 0.72)
    angle = -9.0 if size >= 48 else 0.0
    col, cov = render_die(size, size, size / 2.0, size / 2.0, side, 5, IVORY_DIE, angle=angle,
                          pip_scale=1.3 if size < 32 else 1.15)
    if size >= 32:
        soft = box_blur(np.roll(np.roll(cov, max(1, size // 40), axis=0), max(1, size // 48), axis=1),
                        max(1, size // 64))
        blend(img, soft * 0.55, (0, 14, 6))
    blend(img, cov, col)
    rgba = np.empty((size, size, 4), dtype=np.uint8)
    rgba[..., :3] = np.clip(np.round(img), 0, 255).astype(np.uint8)
    rgba[..., 3] = np.clip(np.round(tile * 255.0), 0, 255).astype(np.uint8)
    return rgba


def icon_svg():
    """The same icon drawn as vectors, for any size."""
    pips = "".join('<circle cx="%g" cy="%g" r="8.6" fill="url(#pip)"/>' % (64 + dx * 17, 64 + dy * 17)
                   for dx, dy in PIP_LAYOUT[5])
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
            '<defs>\n'
            '<radialGradient id="felt" cx="64" cy="54" r="80" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#1e7640"/><stop offset="1" stop-color="#04341c"/></radialGradient>\n'
            '<linearGradient id="die" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#fffbee"/><stop offset="1" stop-color="#ded2b6"/></linearGradient>\n'
            '<radialGradient id="pip" cx="0.4" cy="0.4" r="0.7">'
            '<stop offset="0" stop-color="#1e1a1e"/><stop offset="1" stop-color="#786c5c"/></radialGradient>\n'
            '</defs>\n'
            '<rect x="4" y="4" width="120" height="120" rx="25.6" fill="url(#felt)"/>\n'
            '<rect x="12.5" y="12.5" width="103" height="103" rx="20" fill="none" stroke="#%02x%02x%02x" '
            'stroke-width="2.6"/>\n'
            '<g transform="rotate(-9 64 64)">\n'
            '<rect x="25" y="27" width="82" height="82" rx="16.4" fill="#001006" opacity="0.45"/>\n'
            '<rect x="23" y="23" width="82" height="82" rx="16.4" fill="url(#die)" stroke="#968668" '
            'stroke-width="2"/>\n'
            '%s\n</g>\n</svg>\n') % (FRAME_LINE + (pips,))


def make_icons():
    for size in ICON_SIZES:
        folder = os.path.join(ICON_DIR, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        Image.fromarray(make_icon(size), "RGBA").save(os.path.join(folder, "quindle.png"))
    folder = os.path.join(ICON_DIR, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "quindle.svg"), "w") as f:
        f.write(icon_svg())


# ---------------------------------------------------------------------------

def main():
    make_icons()
    if "--icons" in sys.argv[1:]:
        return
    os.makedirs(OUT_DIR, exist_ok=True)
    save(finish(make_splash()), "splashscreen.png", keyed=False)
    save(finish(make_background()), "background.png", keyed=False)
    img, keyed = make_sprites()
    save(finish(img, keyed), "sprites.png", keyed=True)
    img, keyed = make_menu_frame(plain=False)
    save(finish(img, keyed), "menus.png", keyed=True)
    img, keyed = make_menu_frame(plain=True)
    save(finish(img, keyed), "menusplain.png", keyed=True)
    img, keyed = make_mediaplayer()
    save(finish(img, keyed), "mediaplayer.png", keyed=True)
    for face in range(1, 7):
        img, keyed = make_backdrop_die(face)
        save(finish(img, keyed), "die%d.png" % face, keyed=True)


if __name__ == "__main__":
    main()
