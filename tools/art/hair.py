"""Hair styles (category 4). Every style is the shared cap plus its own buns, braids or
locks and flowers; each item is one sprite on the model canvas."""

import math

from model import CX, hair_cap
from motifs import dots_along, five_petal, leaf, rose, white_flower
from palette import DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, HAIR_COLOURS, HAIR_SHINE, MAROON, ROSE, WHITE
from shading import darker
from svg import P, circle, ellipse, num, path, stroke_path


def gajra(points, r=7):
    return [white_flower(x, y, r) for x, y in points]


def bun(cx, cy, r, colour, shine):
    """A round bun: coiled strands, shade underneath and a gloss where the light falls."""
    return [circle(cx, cy, r, colour, stroke=darker(colour, 0.3), stroke_width=2),
            path(P("M", cx - r * 0.9, cy + r * 0.3, "A", r, r, 0, 0, 0, cx + r * 0.9, cy + r * 0.3,
                   "A", r * 1.1, r * 0.8, 0, 0, 1, cx - r * 0.9, cy + r * 0.3, "Z"), darker(colour, 0.35), opacity=0.5),
            stroke_path(P("M", cx - r * 0.7, cy, "A", r * 0.7, r * 0.7, 0, 0, 1, cx + r * 0.7, cy), shine, 4, opacity=0.7),
            stroke_path(P("M", cx - r * 0.4, cy + r * 0.3, "A", r * 0.45, r * 0.45, 0, 0, 1, cx + r * 0.4, cy + r * 0.3),
                        shine, 3, opacity=0.6),
            stroke_path(P("M", cx - r * 0.62, cy - r * 0.42, "A", r * 0.75, r * 0.75, 0, 0, 1, cx - r * 0.05, cy - r * 0.74),
                        WHITE, 3.5, opacity=0.3)]


def braid(x0, y0, length, colour, shine, flowers=True):
    """A three-strand plait: each lobe outlined in the hair's shade with a gloss on its
    lit side, thinning towards the tassel."""
    parts = []
    n = int(length / 26)
    line = darker(colour, 0.35)
    for k in range(n):
        y = y0 + k * 26
        w = 26 - k * 0.8
        parts.append(ellipse(x0 - 6, y, w * 0.55, 17, colour, stroke=line, stroke_width=1.8,
                             transform=f"rotate(-18 {num(float(x0 - 6))} {y})"))
        parts.append(ellipse(x0 + 6, y + 13, w * 0.55, 17, colour, stroke=line, stroke_width=1.8,
                             transform=f"rotate(18 {num(float(x0 + 6))} {y + 13})"))
        parts.append(stroke_path(P("M", x0 - 12, y - 8, "Q", x0 - 6, y - 2, x0 - 1, y + 6), shine, 3, opacity=0.8))
        parts.append(stroke_path(P("M", x0 - 11, y - 6, "Q", x0 - 8, y - 3, x0 - 6, y), WHITE, 2, opacity=0.3))
    end = y0 + n * 26
    parts.append(path(P("M", x0 - 8, end, "L", x0 + 8, end, "L", x0 + 4, end + 26, "L", x0 - 4, end + 26, "Z"), colour))
    parts.append(path(P("M", x0 - 6, end + 26, "L", x0 + 6, end + 26, "L", x0 + 3, end + 56, "L", x0 - 3, end + 56, "Z"),
                      GOLD, stroke=GOLD_DARK, stroke_width=1))
    parts.append(stroke_path(P("M", x0 - 3, end + 30, "L", x0 - 1.5, end + 52), GOLD_LIGHT, 1.5))
    parts.append(circle(x0, end + 60, 6, DEEP_RED, stroke=GOLD_LIGHT, stroke_width=2))
    if flowers:
        parts.extend(gajra([(x0 + (7 if k % 2 else -7), y0 + 20 + k * 52) for k in range(n // 2)], 7))
    return parts


def side_locks(colour, shine, length, width=34, wave=0):
    parts = []
    for sgn in (-1, 1):
        x = (lambda v: v) if sgn == -1 else (lambda v: 2 * CX - v)
        d = P("M", x(128), 240, "C", x(114 - wave), 320, x(136 + wave), 400, x(118 - wave), 300 + length,
              "C", x(128), 320 + length, x(128 + width), 320 + length, x(134 + width), 300 + length,
              "C", x(150 + width + wave), 400, x(160), 330, x(160), 286, "Z")
        parts.append(path(d, colour, stroke=darker(colour, 0.3), stroke_width=2))
        parts.append(stroke_path(P("M", x(134), 270, "C", x(124 - wave), 340, x(142 + wave), 400, x(134), 280 + length),
                                 shine, 3, opacity=0.6))
        parts.append(stroke_path(P("M", x(146), 300, "C", x(140 + wave), 360, x(152 + wave), 410, x(146 + width * 0.4), 290 + length),
                                 darker(colour, 0.3), 2.5, opacity=0.6))
        parts.append(stroke_path(P("M", x(131), 280, "C", x(126 - wave), 320, x(130), 350, x(134 + wave * 0.5), 380),
                                 WHITE, 3, opacity=0.16))
    return parts


def style_bun_gajra(c, s, doc=None):
    return bun(CX, 78, 46, c, s) + hair_cap(c, s, doc) + gajra([(CX - 44 + 11 * k, 112 - 28 * (1 - ((k - 4) / 4) ** 2)) for k in range(9)])


def style_braid(c, s, doc=None):
    return hair_cap(c, s, doc) + [path(P("M", 338, 250, "C", 362, 280, 362, 320, 348, 350, "L", 328, 330, "Z"), c)] + \
        braid(344, 350, 260, c, s)


def style_open_waves(c, s, doc=None):
    return side_locks(c, s, 240, 40, 10) + hair_cap(c, s, doc) + [rose(162, 170, 14, DEEP_RED, MAROON), leaf(172, 186, 20, 40, EMERALD)]


def style_side_bun(c, s, doc=None):
    parts = bun(132, 300, 40, c, s) + hair_cap(c, s, doc)
    parts += gajra([(132 + 44 * math.cos(a / 10), 300 + 44 * math.sin(a / 10)) for a in range(-10, 45, 7)], 7)
    parts.append(rose(112, 270, 13, ROSE, DEEP_RED))
    return parts


def style_top_knot(c, s, doc=None):
    parts = bun(CX, 70, 34, c, s) + hair_cap(c, s, doc)
    parts.append(path(P("M", CX - 40, 98, "Q", CX, 82, CX + 40, 98, "L", CX + 40, 106, "Q", CX, 90, CX - 40, 106, "Z"), GOLD,
                      stroke=GOLD_DARK, stroke_width=1))
    parts.append(dots_along([(CX - 30 + 10 * k, 97 - (4 if 2 <= k <= 4 else 0)) for k in range(7)], 3, DEEP_RED))
    parts.append(stroke_path(P("M", CX + 20, 60, "L", CX + 56, 26), GOLD, 4))
    parts.append(circle(CX + 58, 24, 7, EMERALD, stroke=GOLD_LIGHT, stroke_width=2))
    return parts


def style_half_up_curls(c, s, doc=None):
    parts = side_locks(c, s, 120, 36, 18) + hair_cap(c, s, doc)
    for sgn in (-1, 1):
        for k in range(3):
            x = CX + sgn * (108 + (k % 2) * 10)
            y = 300 + k * 44
            parts.append(circle(x, y, 20, c))
            parts.append(stroke_path(P("M", x - 10, y, "A", 10, 10, 0, 1, 1, x + 4, y + 8), s, 2.5, opacity=0.7))
    parts.append(rose(330, 150, 15, ROSE, DEEP_RED))
    parts.append(five_petal(352, 176, 8, "#FFFFFF", GOLD_LIGHT))
    return parts


STYLES = [style_bun_gajra, style_braid, style_open_waves, style_side_bun, style_top_knot, style_half_up_curls]


def hair(doc, index):
    return STYLES[index](HAIR_COLOURS[index], HAIR_SHINE[index], doc)
