"""Face makeup on the model canvas: eyeshadow (open and closed), lens (iris colour),
eyebrows and lips. Positions come from the model's face geometry."""

from model import CX, EYE_Y, EYES_X, LIPS_Y, closed_lid, iris
from palette import BROW_COLOURS, EYESHADOWS, GOLD_LIGHT, INK, LIP_COLOURS, WHITE
from svg import P, ellipse, path, stroke_path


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
    return iris(colour, 0) + iris(colour, 1)


BROW_SHAPES = [
    # (inner height, arch height, outer height, thickness at inner end)
    (0, -6, 4, 5),
    (-2, -10, 6, 4.5),
    (0, -3, 2, 6),
    (-2, -12, 8, 3.5),
    (0, -7, 4, 6.5),
    (0, -5, 5, 3),
]


def brow(side, shape, colour):
    inner_h, arch_h, outer_h, thick = shape
    d = 1 if side == 0 else -1
    cx = EYES_X[side]
    # the inner end sits low and the arch rises towards the outer third: a soft, happy brow
    inner = (cx + 28 * d, 216 + inner_h)
    outer = (cx - 38 * d, 220 + outer_h)
    peak = (cx - 14 * d, 208 + arch_h)
    top = P("M", inner[0], inner[1] - thick, "Q", peak[0] + 12 * d, peak[1] - 2, peak[0], peak[1],
            "Q", outer[0] + 14 * d, peak[1] + 4, outer[0], outer[1])
    bottom = P("Q", outer[0] + 16 * d, peak[1] + 9 + thick * 0.3, peak[0], peak[1] + thick,
               "Q", peak[0] + 14 * d, peak[1] + thick + 2, inner[0], inner[1] + 1, "Z")
    return path(top + " " + bottom, colour)


def eyebrow(doc, index=None, colour=None):
    shape = BROW_SHAPES[index] if index is not None else (0, -6, 4, 4.5)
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
    hw, up, low, bow = shape
    y = LIPS_Y
    upper = P("M", CX - hw, y, "C", CX - hw * 0.6, y - up, CX - hw * 0.3, y - up - 1, CX, y - up + bow,
              "C", CX + hw * 0.3, y - up - 1, CX + hw * 0.6, y - up, CX + hw, y,
              "Q", CX, y + 3, CX - hw, y, "Z")
    lower = P("M", CX - hw, y, "Q", CX, y + 3, CX + hw, y, "C", CX + hw * 0.6, y + low, CX - hw * 0.6, y + low, CX - hw, y, "Z")
    return [path(upper, colour), path(lower, colour),
            stroke_path(P("M", CX - hw + 2, y + 0.5, "Q", CX, y + 3.5, CX + hw - 2, y + 0.5), INK, 2, opacity=0.5),
            ellipse(CX + 7, y + low * 0.55, hw * 0.2, 1.6, WHITE, opacity=0.35)]


def lips_item(doc, index):
    return lips(doc, LIP_COLOURS[index], LIP_SHAPES[index])

