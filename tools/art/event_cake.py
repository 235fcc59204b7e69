"""The wedding-cake event's subject. Each layer of a tier (the tier itself, its icing, its
flowers, the board it stands on) is drawn on one CANVAS_W x CANVAS_H canvas around the same
cylinder; the scene shows every such layer twice, full size for the lower tier and at 0.63 on
the slot's inner layer for the upper one, so one drawing makes a two-tier cake. The topper is
a single layer on its own TOPPER canvas; the halo behind the cake is HALO px across and is
also shown twice, one ring inside the other."""

import math

from motifs import dot_ring, dots_along, five_petal, leaf, line_points, lotus, mandala, rose, scallop_row, sparkle
from palette import (BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, LILAC, MAROON, MINT,
                     PEACH, PLUM, ROSE, ROYAL, SHADOW, SKY, TEAL, WHITE)
from svg import P, circle, ellipse, g, path, polygon, rect, stroke_path

CANVAS_W, CANVAS_H = 460, 360
LEFT, RIGHT = 60, 400          # the cylinder's sides
TOP, BOTTOM = 80, 290          # centre lines of its top and bottom ellipses
RY = 30                        # half-height of those ellipses
TOPPER = 240
HALO = 600
CX = (LEFT + RIGHT) / 2
RX = (RIGHT - LEFT) / 2


def tier_body(doc, colour, shade):
    side = doc.linear([(0, shade), (0.35, colour), (0.7, colour), (1, shade)], 0, 0, 1, 0)
    return [ellipse(CX, BOTTOM + 4, RX + 4, RY + 4, SHADOW, opacity=0.25),
            path(P("M", LEFT, TOP, "L", LEFT, BOTTOM, "A", RX, RY, 0, 0, 0, RIGHT, BOTTOM, "L", RIGHT, TOP, "Z"),
                 side),
            ellipse(CX, TOP, RX, RY, colour, stroke=shade, stroke_width=2)]


TIERS = [(IVORY, "#EADBC4"), (BLUSH, "#E3B8B8"), ("#F6E3B0", GOLD), ("#8A5A3C", "#5E3A24"),
         (MINT, "#94C7AE"), (LILAC, "#B59AC9")]


def band(y, colour, width=14):
    """A ribbon round the tier at height y (follows the front curve)."""
    return path(P("M", LEFT, y, "A", RX, RY, 0, 0, 0, RIGHT, y, "L", RIGHT, y + width,
                  "A", RX, RY, 0, 0, 1, LEFT, y + width, "Z"), colour)


def tier(doc, index):
    colour, shade = TIERS[index]
    parts = tier_body(doc, colour, shade)
    if index == 1:
        parts.append(band(220, ROSE))
    elif index == 2:
        parts += [band(150, GOLD_DARK, 6), band(230, GOLD_DARK, 6)]
        parts.append(dots_along(line_points((LEFT + 30, 205), (RIGHT - 30, 205), 9), 5, GOLD_DARK))
    elif index == 3:
        parts.append(band(200, GOLD_LIGHT, 10))
    elif index == 4:
        for k in range(7):
            x = LEFT + 25 + k * 48
            parts.append(stroke_path(P("M", x, 130, "L", x, 290 + RY * 0.6 * math.sin(math.pi * (k + 0.5) / 7)),
                                     WHITE, 6, opacity=0.6))
    elif index == 5:
        for k in range(6):
            parts.append(five_petal(LEFT + 36 + k * 58, 200 + 14 * math.sin(math.pi * (k + 0.5) / 6), 14,
                                    WHITE, GOLD_LIGHT))
    return parts


ICINGS = [WHITE, "#F9C9D4", "#FBE3A0", "#5E3A24", "#CDEBDD", "#E6D4F2"]


def icing(doc, index):
    """A top coat and drips over the top edge; the later ones add piped pearls."""
    colour = ICINGS[index]
    drips = 9
    d = ["M", LEFT - 4, TOP]
    for k in range(drips):
        x0 = LEFT - 4 + k * (RX * 2 + 8) / drips
        x1 = x0 + (RX * 2 + 8) / drips
        depth = TOP + RY + 30 + (k * 37 % 5) * 12
        d += ["C", x0 + 4, depth + 20, x1 - 4, depth + 20, x1, TOP + RY * 0.6]
    d += ["L", RIGHT + 4, TOP, "Z"]
    parts = [ellipse(CX, TOP, RX + 4, RY + 4, colour), path(P(*d), colour)]
    if index >= 2:
        pearls = [(CX + (RX - 4) * math.cos(math.radians(a)), TOP + (RY - 2) * math.sin(math.radians(a)))
                  for a in range(0, 360, 15)]
        parts.append(dots_along(pearls, 5, WHITE if index != 5 else GOLD_LIGHT))
    if index >= 4:
        parts.append(scallop_row(LEFT, RIGHT, BOTTOM + RY - 6, 10, colour))
    return parts


FLOWER_SETS = [(ROSE, DEEP_RED), (DEEP_RED, MAROON), (WHITE, GOLD), ("#F2A65A", "#C0602A"),
               (LILAC, PLUM), (GOLD_LIGHT, GOLD_DARK)]


def flowers(doc, index):
    """A cascade down the tier's front left and a few blooms at its foot."""
    fill, dark = FLOWER_SETS[index]
    parts = []
    cascade = [(LEFT + 40, TOP + 20), (LEFT + 70, TOP + 70), (LEFT + 60, TOP + 120), (LEFT + 100, TOP + 160),
               (LEFT + 130, TOP + 205)]
    for k, (x, y) in enumerate(cascade):
        parts.append(leaf(x - 8, y + 10, 34, 150 + k * 20, EMERALD))
        parts.append(rose(x, y, 22 - k * 1.5, fill, dark) if index % 2 == 0 else five_petal(x, y, 22, fill, GOLD_LIGHT))
    for k in range(4):
        x = RIGHT - 40 - k * 44
        y = BOTTOM + RY * 0.8 - k * 3
        parts.append(five_petal(x, y, 14, fill, dark))
    if index >= 3:
        parts.append(sparkle(RIGHT - 60, TOP + 60, 14, GOLD_LIGHT))
        parts.append(sparkle(LEFT + 160, TOP + 110, 10, WHITE))
    return parts


STANDS = [(GOLD, GOLD_DARK), ("#D9D9E3", "#9A9AAE"), (WHITE, "#D8CFC4"), ("#B07A4A", "#7A4E2A"),
          (ROSE, MAROON), (TEAL, "#0F5A60")]


def stand(doc, index):
    """The board the tier stands on; on the fancier stands, a pedestal foot below it."""
    colour, shade = STANDS[index]
    parts = []
    if index >= 3:
        parts += [rect(CX - 30, BOTTOM + 40, 60, 24, shade, rx=6),
                  ellipse(CX, BOTTOM + 66, 90, 10, colour, stroke=shade, stroke_width=2)]
    parts += [ellipse(CX, BOTTOM + 20, RX + 40, RY + 12, shade),
              ellipse(CX, BOTTOM + 12, RX + 40, RY + 12, colour, stroke=shade, stroke_width=2)]
    if index in (0, 4):
        parts.append(dots_along([(CX + (RX + 34) * math.cos(math.radians(a)),
                                  BOTTOM + 12 + (RY + 8) * math.sin(math.radians(a))) for a in range(20, 170, 15)],
                                4, WHITE))
    return parts


TOPPER_SIZE = 0.7  # of the canvas, so that a topper stays narrower than the upper tier


def topper(doc, index):
    """Toppers on a TOPPER x TOPPER canvas, standing on the middle of its bottom edge."""
    c, b = TOPPER / 2, TOPPER - 6
    shrink = f"translate({c * (1 - TOPPER_SIZE):.1f} {b * (1 - TOPPER_SIZE):.1f}) scale({TOPPER_SIZE})"
    return [g(*_topper(index, c, b), transform=shrink)]


def _topper(index, c, b):
    if index == 0:   # a heart on a stem
        return [rect(c - 4, 150, 8, b - 150, GOLD_DARK),
                path(P("M", c, 160, "C", c - 100, 90, c - 60, 10, c, 60, "C", c + 60, 10, c + 100, 90, c, 160, "Z"),
                     DEEP_RED, stroke=GOLD_LIGHT, stroke_width=5)]
    if index == 1:   # a golden kalash with mango leaves and a coconut
        return [ellipse(c, b - 60, 60, 56, GOLD, stroke=GOLD_DARK, stroke_width=3), rect(c - 30, b - 18, 60, 18, GOLD_DARK, rx=6),
                rect(c - 34, b - 124, 68, 18, GOLD_DARK, rx=6)] + \
               [leaf(c, b - 120, 56, a, EMERALD) for a in (-150, -120, -60, -30)] + \
               [ellipse(c, b - 150, 30, 34, "#8A5A3C"), dot_ring(c, b - 60, 34, 12, 4, DEEP_RED)]
    if index == 2:   # a crown
        pts = [(c - 90, b), (c - 100, b - 120), (c - 50, b - 70), (c, b - 150), (c + 50, b - 70), (c + 100, b - 120), (c + 90, b)]
        return [polygon(pts, GOLD, stroke=GOLD_LIGHT, stroke_width=5, stroke_linejoin="round"),
                rect(c - 92, b - 30, 184, 26, GOLD_LIGHT, rx=8)] + \
               [circle(x, y, 12, gem, stroke=GOLD_LIGHT, stroke_width=3)
                for x, y, gem in ((c - 100, b - 120, DEEP_RED), (c, b - 150, EMERALD), (c + 100, b - 120, DEEP_RED))]
    if index == 3:   # a lotus in bloom
        return [lotus(c, b - 20, 200, ROSE, GOLD_LIGHT), ellipse(c, b - 8, 80, 10, EMERALD)]
    if index == 4:   # two doves facing
        def dove(s):
            return g(path(P("M", 0, 0, "C", 30, -40, 80, -40, 96, -10, "C", 70, -6, 50, 10, 36, 30,
                            "C", 20, 40, 4, 30, 0, 0, "Z"), WHITE, stroke="#D8CFC4", stroke_width=3),
                     path(P("M", 30, -10, "C", 40, -70, 70, -90, 90, -80, "C", 80, -50, 60, -20, 40, -4, "Z"), IVORY,
                          stroke="#D8CFC4", stroke_width=3),
                     circle(84, -18, 4, MAROON),
                     transform=f"translate({c + s * 8} {b - 60}) scale({-s} 1)")
        return [dove(1), dove(-1), path(P("M", c - 30, b - 40, "C", c - 10, b - 20, c + 10, b - 20, c + 30, b - 40),
                                        "none", stroke=ROSE, stroke_width=6)]
    # a small mandap: four posts and a domed roof
    return [rect(c - 90, b - 16, 180, 16, GOLD_DARK, rx=4)] + \
           [rect(x - 6, b - 140, 12, 126, GOLD) for x in (c - 76, c - 26, c + 26, c + 76)] + \
           [path(P("M", c - 96, b - 136, "Q", c, b - 236, c + 96, b - 136, "Z"), DEEP_RED, stroke=GOLD_LIGHT, stroke_width=4),
            circle(c, b - 190, 10, GOLD_LIGHT)]


HALOS = [(BLUSH, GOLD), (IVORY, ROSE), (MINT, GOLD), (SKY, ROYAL), (LILAC, PLUM), (PEACH, MAROON)]


def halo(doc, index):
    """A round medallion behind the cake; shown twice, the inner copy at 0.63."""
    fill, ink = HALOS[index]
    c = HALO / 2
    body = doc.radial([(0, WHITE), (0.7, fill), (1, fill)])
    parts = [circle(c, c, c - 4, body, stroke=ink, stroke_width=5),
             dot_ring(c, c, c - 22, 60, 4, ink),
             circle(c, c, c - 40, "none", stroke=ink, stroke_width=2, stroke_dasharray="4 10", opacity=0.7)]
    for k in range(12):
        a = math.radians(k * 30)
        parts.append(five_petal(c + (c - 64) * math.cos(a), c + (c - 64) * math.sin(a), 14, ink, WHITE))
    return parts
