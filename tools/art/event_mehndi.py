"""The mehndi event's subject: a bride's two hands raised palm out, on one canvas of
CANVAS_W x CANVAS_H px, and what decorates them (henna patterns, bangles, rings and hand
chains, nail colours), plus the round cloth the hands rest before. Every layer is drawn on
the same canvas so that all of them line up at the same position and scale."""

import math

from motifs import dot_ring, dots_along, five_petal, leaf, line_points, lotus, mandala, paisley
from palette import (BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, MAROON, MEHNDI,
                     MEHNDI_DARK, PLUM, ROSE, ROYAL, SHADOW, SKIN_TONES, TEAL, WHITE)
from svg import P, circle, ellipse, g, path, rect, stroke_path

CANVAS_W, CANVAS_H = 460, 700
BACKDROP = 620

# The two hands: palm centre x, and each finger as (x offset from the palm centre, tip y,
# width). The thumb leans in towards the other hand.
PALM_X = (125, 335)
PALM_TOP, PALM_BOTTOM, PALM_W = 300, 455, 136
WRIST_Y, WRIST_W = 480, 104
FINGERS = [(-48, 178, 30), (-16, 140, 32), (17, 132, 32), (48, 158, 30)]
THUMB = (40, 360, 30)  # inner side offset, base y, width


def _sign(hand):
    """+1 for the viewer's right hand (thumb on its left), -1 for the left hand."""
    return -1 if hand == 0 else 1


def finger_list(hand):
    """(x, tip y, width) of each finger of a hand, little finger on the outer side."""
    cx, s = PALM_X[hand], _sign(hand)
    return [(cx + s * dx, tip, w) for dx, tip, w in FINGERS]


def thumb_path(hand):
    cx, s = PALM_X[hand], _sign(hand)
    dx, base, w = THUMB
    bx = cx - s * (PALM_W / 2 - 10)
    tx = cx - s * (dx + 38)
    return P("M", bx, base + 40, "C", bx - s * 20, base + 10, tx + s * 8, base - 40, tx, base - 58,
             "C", tx - s * 14, base - 72, tx - s * 34, base - 56, tx - s * 30, base - 40,
             "C", tx - s * 24, base - 8, bx - s * 4, base + 46, bx + s * 6, base + 70, "Z")


def thumb_tip(hand):
    cx, s = PALM_X[hand], _sign(hand)
    tx = cx - s * (THUMB[0] + 38)
    return tx - s * 14, THUMB[1] - 58


def hand_shape(hand, skin, shade):
    """One hand and forearm, palm towards the viewer: one outline round the whole hand, soft
    light in the hollow of the palm and shade along the fingers' sides."""
    cx = PALM_X[hand]
    arm = P("M", cx - WRIST_W / 2, WRIST_Y, "L", cx - WRIST_W / 2 - 12, CANVAS_H,
            "L", cx + WRIST_W / 2 + 12, CANVAS_H, "L", cx + WRIST_W / 2, WRIST_Y, "Z")
    palm = (cx - PALM_W / 2, PALM_TOP, PALM_W, PALM_BOTTOM - PALM_TOP + 30)
    fingers = finger_list(hand)
    parts = []
    # the outline pass: every piece stroked wide in the shade, then filled over without a stroke
    parts.append(path(arm, shade, stroke=shade, stroke_width=4))
    parts.append(path(thumb_path(hand), shade, stroke=shade, stroke_width=4))
    for x, tip, w in fingers:
        parts.append(rect(x - w / 2, tip, w, PALM_TOP - tip + 40, shade, rx=w / 2, stroke=shade, stroke_width=4))
    parts.append(rect(*palm, shade, rx=44, stroke=shade, stroke_width=4))
    parts.append(path(arm, skin))
    parts.append(path(thumb_path(hand), skin))
    for k, (x, tip, w) in enumerate(fingers):
        parts.append(rect(x - w / 2, tip, w, PALM_TOP - tip + 40, skin, rx=w / 2))
    parts.append(rect(*palm, skin, rx=44))
    for k, (x, tip, w) in enumerate(fingers):
        # the gap to the next finger, down to the palm, and a shaded side
        if k < len(fingers) - 1:
            nx = fingers[k + 1][0]
            gx = (x + w / 2 + nx - fingers[k + 1][2] / 2) / 2
            gtop = max(tip, fingers[k + 1][1]) + 18
            parts.append(stroke_path(P("M", gx, gtop, "L", gx, PALM_TOP + 6), shade, 2.5))
        parts.append(stroke_path(P("M", x + w * 0.3, tip + 16, "L", x + w * 0.3, PALM_TOP + 2), shade, 4, opacity=0.25))
    # palm creases and knuckle lines, faint
    parts.append(stroke_path(P("M", cx - 44, PALM_TOP + 60, "Q", cx, PALM_TOP + 44, cx + 46, PALM_TOP + 70),
                             shade, 3, opacity=0.6))
    parts.append(stroke_path(P("M", cx - 40, PALM_TOP + 104, "Q", cx + 4, PALM_TOP + 86, cx + 30, PALM_TOP + 120),
                             shade, 3, opacity=0.5))
    for x, tip, w in finger_list(hand):
        parts.append(stroke_path(P("M", x - w / 3, tip + 46, "L", x + w / 3, tip + 46), shade, 2, opacity=0.5))
    return parts


def hands(index):
    skin, shade, _, _ = SKIN_TONES[index]
    return hand_shape(0, skin, shade) + hand_shape(1, skin, shade)


# --- henna patterns -----------------------------------------------------------------------

def fingertip_caps(hand, colour):
    parts = []
    for x, tip, w in finger_list(hand):
        parts.append(rect(x - w / 2 + 2, tip + 2, w - 4, 30, colour, rx=(w - 4) / 2))
        parts.append(dots_along(line_points((x, tip + 46), (x, tip + 92), 3), 3, colour))
    tx, ty = thumb_tip(hand)
    parts.append(circle(tx + 6 * _sign(hand), ty + 14, 12, colour))
    return parts


def palm_mandala(hand, colour):
    cx = PALM_X[hand]
    cy = (PALM_TOP + PALM_BOTTOM) / 2 + 8
    return [mandala(cx, cy, 56, colour, colour), dot_ring(cx, cy, 66, 20, 3, colour)]


def vine(hand, colour):
    cx = PALM_X[hand]
    s = _sign(hand)
    d = P("M", cx + s * 40, CANVAS_H - 20, "C", cx - s * 30, 600, cx + s * 40, 520, cx - s * 10, 450,
          "C", cx - s * 50, 400, cx + s * 20, 340, cx - s * 16, 240)
    parts = [stroke_path(d, colour, 4)]
    for k, (x, y) in enumerate(((cx + s * 8, 610), (cx - s * 6, 540), (cx + s * 10, 480), (cx - s * 22, 410),
                                (cx + s * 4, 350), (cx - s * 10, 290))):
        parts.append(leaf(x, y, 26, (-30 if k % 2 else 200) * s, colour))
    return parts


def wrist_band(hand, colour, y=WRIST_Y + 30):
    cx = PALM_X[hand]
    return [rect(cx - WRIST_W / 2 - 2, y, WRIST_W + 4, 10, colour, rx=5),
            dots_along(line_points((cx - WRIST_W / 2 + 6, y + 22), (cx + WRIST_W / 2 - 6, y + 22), 7), 3.5, colour)]


def paisley_palm(hand, colour):
    cx = PALM_X[hand]
    return [paisley(cx - 8, PALM_TOP + 80, 70, colour, IVORY, angle=-20 * _sign(hand)),
            dots_along(line_points((cx - 50, PALM_BOTTOM + 4), (cx + 50, PALM_BOTTOM + 4), 8), 3, colour)]


def lotus_palm(hand, colour):
    cx = PALM_X[hand]
    return [lotus(cx, PALM_BOTTOM - 10, 80, colour, colour),
            stroke_path(P("M", cx - 56, PALM_BOTTOM + 10, "Q", cx, PALM_BOTTOM + 30, cx + 56, PALM_BOTTOM + 10),
                        colour, 3)]


def forearm_lace(hand, colour):
    cx = PALM_X[hand]
    parts = []
    for k, y in enumerate(range(WRIST_Y + 50, CANVAS_H - 10, 46)):
        half = WRIST_W / 2 + 4 + k * 2
        parts.append(stroke_path(P("M", cx - half, y, "Q", cx, y + 22, cx + half, y), colour, 3))
        parts.append(five_petal(cx, y + 8, 9, colour, IVORY))
    return parts


def pattern(index):
    """Six bridal henna designs, darker and fuller as the list goes on."""
    colour = MEHNDI if index % 2 == 0 else MEHNDI_DARK
    designs = [
        lambda h: fingertip_caps(h, colour),
        lambda h: palm_mandala(h, colour) + fingertip_caps(h, colour),
        lambda h: vine(h, colour),
        lambda h: paisley_palm(h, colour) + wrist_band(h, colour) + fingertip_caps(h, colour),
        lambda h: lotus_palm(h, colour) + forearm_lace(h, colour),
        lambda h: palm_mandala(h, colour) + fingertip_caps(h, colour) + wrist_band(h, colour)
        + forearm_lace(h, colour),
    ]
    return designs[index](0) + designs[index](1)


# --- bangles, rings, nails -----------------------------------------------------------------

BANGLE_SETS = [
    (DEEP_RED, GOLD_LIGHT), (GOLD, GOLD_LIGHT), (EMERALD, GOLD_LIGHT),
    (ROSE, WHITE), (ROYAL, GOLD_LIGHT), (MAROON, GOLD),
]


def bangles(index):
    main, accent = BANGLE_SETS[index]
    parts = []
    for hand in (0, 1):
        cx = PALM_X[hand]
        for k in range(5):
            y = WRIST_Y + 40 + k * 20
            colour = accent if k % 2 else main
            w = WRIST_W + 26 + k * 3
            parts.append(ellipse(cx, y + 3, w / 2, 11, SHADOW, opacity=0.25))
            parts.append(ellipse(cx, y, w / 2, 10, colour, stroke=GOLD_DARK, stroke_width=1.5))
            if k % 2 == 0:
                parts.append(dots_along(line_points((cx - w / 2 + 10, y), (cx + w / 2 - 10, y), 9), 2.2, accent))
        if index >= 3:  # the fancier sets end in a broad kada with stones
            y = WRIST_Y + 150
            parts.append(rect(cx - WRIST_W / 2 - 18, y - 12, WRIST_W + 36, 26, GOLD, rx=12, stroke=GOLD_DARK,
                              stroke_width=2))
            parts.append(dots_along(line_points((cx - 50, y + 1), (cx + 50, y + 1), 6), 5, main))
    return parts


RING_GEMS = [DEEP_RED, EMERALD, WHITE, ROYAL, ROSE, TEAL]


def rings(index):
    """Rings on the ring fingers; from the third design on, a hand chain from ring to wrist."""
    gem = RING_GEMS[index]
    parts = []
    for hand in (0, 1):
        fingers = finger_list(hand)
        x, tip, w = fingers[2]
        y = PALM_TOP - 6
        parts.append(rect(x - w / 2 - 1, y, w + 2, 10, GOLD, rx=5, stroke=GOLD_DARK, stroke_width=1))
        parts.append(circle(x, y + 2, 9, gem, stroke=GOLD_LIGHT, stroke_width=2.5))
        if index >= 2:
            cx = PALM_X[hand]
            for fx, ftip, fw in (fingers[0], fingers[3]):
                parts.append(rect(fx - fw / 2 - 1, y + 6, fw + 2, 8, GOLD, rx=4))
            hub_y = (PALM_TOP + PALM_BOTTOM) / 2
            parts.append(stroke_path(P("M", x, y + 12, "L", cx, hub_y), GOLD, 2.5))
            for fx, ftip, fw in (fingers[0], fingers[3]):
                parts.append(stroke_path(P("M", fx, y + 14, "L", cx, hub_y), GOLD, 2))
            parts.append(stroke_path(P("M", cx - 40, WRIST_Y + 10, "L", cx, hub_y, "L", cx + 40, WRIST_Y + 10),
                                     GOLD, 2.5))
            parts.append(five_petal(cx, hub_y, 20, GOLD_LIGHT, gem))
            parts.append(rect(cx - WRIST_W / 2, WRIST_Y + 6, WRIST_W, 8, GOLD, rx=4))
    return parts


NAIL_COLOURS = [DEEP_RED, "#E26D5A", ROSE, MAROON, PLUM, GOLD]


def nails(index):
    colour = NAIL_COLOURS[index]
    parts = []
    for hand in (0, 1):
        for x, tip, w in finger_list(hand):
            parts.append(ellipse(x, tip + 14, w / 2 - 6, 11, colour, stroke=WHITE, stroke_width=1, stroke_opacity=0.5))
            if index == 5:
                parts.append(circle(x, tip + 12, 3, WHITE))
        tx, ty = thumb_tip(hand)
        parts.append(ellipse(tx + 4 * _sign(hand), ty + 8, 8, 10, colour))
    return parts


# --- the cloth behind the hands -------------------------------------------------------------

CLOTHS = [(MAROON, GOLD), (DEEP_RED, GOLD_LIGHT), (EMERALD, GOLD_LIGHT), (ROSE, MAROON),
          (PLUM, GOLD_LIGHT), (TEAL, BLUSH)]


def backdrop(doc, index):
    """A round embroidered cloth, BACKDROP px across."""
    main, trim = CLOTHS[index]
    c = BACKDROP / 2
    fill = doc.radial([(0, main), (1, SHADOW)])
    parts = [circle(c, c, c - 4, fill, stroke=trim, stroke_width=6),
             dot_ring(c, c, c - 24, 48, 5, trim),
             circle(c, c, c - 46, "none", stroke=trim, stroke_width=2, stroke_dasharray="3 10")]
    for k in range(8):
        a = math.radians(k * 45 + (22.5 if index % 2 else 0))
        parts.append(paisley(c + (c - 90) * math.cos(a), c + (c - 90) * math.sin(a), 44, trim, main,
                             angle=k * 45 + 90))
    parts.append(mandala(c, c, c * 0.42, trim, IVORY, opacity=0.55))
    return parts
