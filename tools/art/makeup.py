"""Face makeup on the model canvas: eyeshadow (open and closed), lens (iris colour),
eyebrows and lips of the dress-up categories, and the makeup mode's foundation, blush,
eyeliner, kajal, lipstick and bridal dot art. Positions come from the model's face geometry."""

import math

from model import CX, EYE_Y, EYES_X, FACE, LIPS_Y, closed_lid, eye_shapes, iris
from palette import BROW_COLOURS, EYESHADOWS, GOLD_LIGHT, INK, LIP_COLOURS, WHITE
from shading import mix
from svg import P, circle, ellipse, g, num, path, stroke_path


def shadow_shape(side, lift):
    """Crescent from just above the upper lid up towards the brow."""
    cx = EYES_X[side]
    d = 1 if side == 0 else -1
    o = (cx - 36 * d, EYE_Y - 4)
    i = (cx + 31 * d, EYE_Y - 1)
    return P("M", o[0], o[1], "C", o[0] + 10 * d, EYE_Y - 32, i[0] - 14 * d, EYE_Y - 32, i[0], i[1],
             "C", i[0] - 6 * d, EYE_Y - 28 - lift, o[0] + 4 * d, EYE_Y - 30 - lift, o[0] - 4 * d, o[1] - 6, "Z")


def eyeshadow_side(index, side):
    col = EYESHADOWS[index]
    parts = [path(shadow_shape(side, 20), col, opacity=0.55), path(shadow_shape(side, 8), col, opacity=0.5)]
    if index in (1, 3):
        # shimmer shades get a highlight on the lid
        parts.append(ellipse(EYES_X[side], EYE_Y - 26, 10, 3, GOLD_LIGHT if index == 3 else WHITE, opacity=0.6))
    return parts


def eyeshadow(doc, index):
    return eyeshadow_side(index, 0) + eyeshadow_side(index, 1)


def eyeshadow_closed(doc, index):
    col = EYESHADOWS[index]
    parts = []
    for side in (0, 1):
        parts.append(path(shadow_shape(side, 20), col, opacity=0.55))
        parts.extend(closed_lid(side, col, crease=INK))
    return parts


def lens(doc, colour):
    return iris(colour, 0, doc) + iris(colour, 1, doc)


BROW_SHAPES = [
    # (rise of the arch above the ends, where the arch peaks from inner 0 to outer 1, lift of the
    # whole brow, greatest thickness)
    (9, 0.58, 0, 5.5),
    (12, 0.62, -2, 5),
    (6, 0.5, 0, 6.5),
    (14, 0.66, -3, 4),
    (9, 0.55, 1, 7),
    (8, 0.6, -1, 3.8),
]
DEFAULT_BROW = (9, 0.58, 0, 5)


def _bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d for a, b, c, d in zip(p0, p1, p2, p3))


def brow(side, shape, colour):
    """A soft arched brow: it rises from a rounded inner end over the middle of the eye and
    tapers to a fine tail, both ends level, so the face reads open and friendly."""
    rise, peak_at, lift, thick = shape
    d = 1 if side == 0 else -1
    cx = EYES_X[side]
    inner = (cx + 27 * d, 213 + lift)
    outer = (cx - 37 * d, 214 + lift)
    # the spine of the brow: level ends, the highest point a little towards the temple
    span = outer[0] - inner[0]
    c1 = (inner[0] + span * (peak_at - 0.22), inner[1] - rise * 1.3)
    c2 = (inner[0] + span * (peak_at + 0.2), outer[1] - rise * 1.25)
    n = 14
    top, bottom = [], []
    for k in range(n + 1):
        t = k / n
        x, y = _bezier(inner, c1, c2, outer, t)
        # thickest a third of the way along, a blunt rounded head and a fine tail
        w = thick * (0.78 + 0.22 * min(1, t / 0.3)) if t < 0.3 else thick * (1 - (t - 0.3) / 0.7) ** 0.8 + 0.4
        top.append((x, y - w * 0.55))
        bottom.append((x, y + w * 0.45))
    pts = top + bottom[::-1]
    dpath = "M " + " L ".join(f"{num(float(x))} {num(float(y))}" for x, y in pts) + " Z"
    return g(path(dpath, colour, stroke=colour, stroke_width=1.6, stroke_linejoin="round"))


def eyebrow(doc, index=None, colour=None):
    shape = BROW_SHAPES[index] if index is not None else DEFAULT_BROW
    col = colour or BROW_COLOURS[index]
    return [brow(0, shape, col), brow(1, shape, col)]


LIP_SHAPES = [
    # (half width, upper height, lower height, bow depth)
    (24, 9, 12, 4),
    (26, 10, 13, 5),
    (22, 8, 11, 3),
    (25, 11, 14, 6),
    (23, 9, 13, 4),
    (27, 8, 11, 3),
]


def lips(doc, colour, shape=(23, 8, 11, 4)):
    """A small closed smile: the corners lift, the upper lip sits a shade deeper than the
    lower one, and the lower lip carries a soft highlight."""
    hw, up, low, bow = shape
    y = LIPS_Y
    cy = y - 2.5     # the lifted corners
    upper = P("M", CX - hw, cy, "C", CX - hw * 0.6, y - up, CX - hw * 0.3, y - up - 1, CX, y - up + bow,
              "C", CX + hw * 0.3, y - up - 1, CX + hw * 0.6, y - up, CX + hw, cy,
              "Q", CX, y + 4, CX - hw, cy, "Z")
    lower = P("M", CX - hw, cy, "Q", CX, y + 4, CX + hw, cy, "C", CX + hw * 0.6, y + low, CX - hw * 0.6, y + low,
              CX - hw, cy, "Z")
    return [path(upper, mix(colour, INK, 0.12)), path(lower, colour),
            stroke_path(P("M", CX - hw + 1.5, cy + 0.3, "Q", CX, y + 4.5, CX + hw - 1.5, cy + 0.3), INK, 2, opacity=0.5),
            ellipse(CX + 6, y + low * 0.55, hw * 0.24, 1.8, WHITE, opacity=0.4),
            # the corners of the smile
            stroke_path(P("M", CX - hw, cy + 0.6, "q", -1.8, -0.6, -2.6, -2.4), INK, 1.4, opacity=0.28),
            stroke_path(P("M", CX + hw, cy + 0.6, "q", 1.8, -0.6, 2.6, -2.4), INK, 1.4, opacity=0.28)]


def lips_item(doc, index):
    return lips(doc, LIP_COLOURS[index], LIP_SHAPES[index])



# The makeup mode's own categories; each draws only its own touch on the face.

FOUNDATION_TONES = ["#FBE3CF", "#F3CFAE", "#E8B990", "#D7A072", "#BF8457", "#9C6340"]
BLUSH_STYLES = [
    # (colour, half width, half height, tilt in degrees: positive sweeps towards the temple)
    ("#F08A9A", 26, 14, 0),
    ("#F6A27E", 28, 13, -12),
    ("#E8707A", 24, 16, 0),
    ("#D98C6E", 30, 12, -18),
    ("#C2405A", 22, 14, -8),
    ("#B0558A", 27, 15, -14),
]
LINER_STYLES = [
    # (colour, line width, wing length, wing lift, second colour for a double line or None)
    (INK, 4.5, 10, 6, None),
    ("#3A2418", 5, 18, 10, None),
    ("#1E2A5A", 5, 22, 13, None),
    (INK, 6, 26, 15, None),
    ("#1F6A4E", 4.5, 20, 12, GOLD_LIGHT),
    (INK, 5, 24, 14, "#E8E4F0"),
]
KAJAL_STYLES = [
    # (colour, line width, smudge width or 0, reach past the outer corner)
    (INK, 3.5, 0, 0),
    ("#2A1A14", 4, 9, 4),
    (INK, 5, 14, 8),
    ("#2D4E9A", 4, 0, 6),
    ("#1F6A4E", 4, 8, 4),
    ("#5A3A22", 4.5, 12, 10),
]
LIPSTICKS = [
    # (colour, finish: gloss, matte or shimmer)
    ("#B3122E", "gloss"),
    ("#C98370", "matte"),
    ("#E0607E", "gloss"),
    ("#7E1538", "matte"),
    ("#E8584A", "shimmer"),
    ("#8C2A5C", "shimmer"),
]
DOT_ART = [
    # (dot colour, accent colour or None, dots per brow, rows)
    (WHITE, None, 7, 1),
    ("#C81E3A", None, 7, 1),
    (GOLD_LIGHT, None, 9, 1),
    (WHITE, "#C81E3A", 7, 2),
    (GOLD_LIGHT, "#C81E3A", 9, 2),
    (WHITE, GOLD_LIGHT, 9, 2),
]


def foundation(doc, index):
    tone = FOUNDATION_TONES[index]
    return [path(FACE, tone, opacity=0.42),
            ellipse(CX, 168, 46, 18, WHITE, opacity=0.14),
            ellipse(CX + 2, 262, 8, 24, WHITE, opacity=0.12)]


def blush(doc, index):
    colour, hw, hh, tilt = BLUSH_STYLES[index]
    parts = []
    for side, cx in ((0, 188), (1, 312)):
        turn = tilt if side == 0 else -tilt
        parts.append(ellipse(cx, 302, hw, hh, colour, opacity=0.5, transform=f"rotate({turn} {cx} 302)"))
        parts.append(ellipse(cx, 300, hw * 0.55, hh * 0.5, colour, opacity=0.35,
                             transform=f"rotate({turn} {cx} 300)"))
    return parts


def eyeliner(doc, index):
    colour, width, wing, lift, second = LINER_STYLES[index]
    parts = []
    for side in (0, 1):
        _full, up, o = eye_shapes(side)
        d = 1 if side == 0 else -1
        tip = (o[0] - wing * d, o[1] - lift)
        wing_shape = P("M", o[0] + 10 * d, o[1] - 5, "L", tip[0], tip[1], "L", o[0] + 2 * d, o[1] + 2, "Z")
        parts.append(stroke_path(up, colour, width))
        parts.append(path(wing_shape, colour, stroke=colour, stroke_width=1.5, stroke_linejoin="round"))
        if second:
            parts.append(stroke_path(P("M", o[0] + 14 * d, o[1] - 8, "Q", EYES_X[side], EYE_Y - 26,
                                       EYES_X[side] + 20 * d, EYE_Y - 22), second, 2.5))
    return parts


def kajal(doc, index):
    colour, width, smudge, reach = KAJAL_STYLES[index]
    parts = []
    for side in (0, 1):
        cx = EYES_X[side]
        d = 1 if side == 0 else -1
        o = (cx - (34 + reach) * d, EYE_Y - 3 + reach * 0.3)
        i = (cx + 26 * d, EYE_Y + 6)
        lower = P("M", i[0], i[1], "C", cx + 10 * d, EYE_Y + 22, cx - 20 * d, EYE_Y + 20, o[0], o[1])
        if smudge:
            parts.append(stroke_path(lower, colour, smudge, opacity=0.3))
        parts.append(stroke_path(lower, colour, width))
    return parts


def lipstick(doc, index):
    colour, finish = LIPSTICKS[index]
    parts = lips(doc, colour, (24, 9, 12, 4))
    if finish == "gloss":
        parts.append(ellipse(CX - 6, LIPS_Y + 6, 8, 2.5, WHITE, opacity=0.6))
        parts.append(ellipse(CX + 9, LIPS_Y - 5, 4, 1.5, WHITE, opacity=0.45))
    elif finish == "shimmer":
        for k, (dx, dy) in enumerate(((-12, 5), (-4, 8), (5, 6), (13, 4), (-8, -4), (8, -4))):
            parts.append(circle(CX + dx, LIPS_Y + dy, 1.3 if k % 2 else 1.7, GOLD_LIGHT, opacity=0.9))
    return parts


def dot_art(doc, index):
    """Bridal dots arched over each brow, from above its inner end round to the temple."""
    colour, accent, count, rows = DOT_ART[index]
    parts = []
    for side in (0, 1):
        cx = EYES_X[side]
        d = 1 if side == 0 else -1
        for row in range(rows):
            rx, ry = 52 + row * 10, 52 + row * 10
            for k in range(count):
                a = math.radians(50 + k * (115 / (count - 1)))
                x = cx - 4 * d + d * rx * math.cos(a)
                y = 240 - ry * math.sin(a)
                fill = accent if (accent and row == 1) else colour
                r = (3.2 if k % 3 == 1 else 2.4) if row == 0 else 1.9
                extra = {"stroke": INK, "stroke_width": 0.6, "stroke_opacity": 0.35} if fill == WHITE else {}
                parts.append(circle(x, y, r, fill, **extra))
    return parts
