"""The stage-decoration event's subject: a raised wedding stage on one CANVAS_W x CANVAS_H
canvas, and what dresses it (carpet, mandap, seating for the couple, flowers, lights), every
layer drawn on that same canvas; the backdrop wall behind it is BACKDROP_W x BACKDROP_H."""

from backgrounds import arch_d
from motifs import (diya, dot_ring, dots_along, five_petal, lantern, leaf, line_points, lotus, mandala, marigold,
                    paisley, quad_points, rose, scallop_row, sparkle, toran)
from palette import (BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, LILAC, MAROON, MINT, PEACH,
                     PLUM, ROSE, ROYAL, SHADOW, SKY, TEAL, WHITE)
from svg import P, circle, ellipse, g, path, polygon, rect, stroke_path

CANVAS_W, CANVAS_H = 520, 700
FLOOR = 560                   # the front edge of the stage floor
BACKDROP_W, BACKDROP_H = 600, 820
CX = CANVAS_W / 2


def platform():
    """The bare stage: a floor seen from the front and its skirted front face."""
    return [polygon([(30, FLOOR - 70), (CANVAS_W - 30, FLOOR - 70), (CANVAS_W, FLOOR), (0, FLOOR)], "#E9D5C0"),
            rect(0, FLOOR, CANVAS_W, CANVAS_H - FLOOR - 20, MAROON),
            scallop_row(0, CANVAS_W, FLOOR + 4, 16, GOLD),
            rect(0, CANVAS_H - 30, CANVAS_W, 10, GOLD_DARK)]


CARPETS = [(DEEP_RED, GOLD), (ROSE, WHITE), (GOLD, MAROON), (EMERALD, GOLD_LIGHT), (ROYAL, GOLD_LIGHT),
           (IVORY, ROSE)]


def carpet(doc, index):
    """A runner up the steps and across the floor, with a rangoli at its head."""
    main, trim = CARPETS[index]
    parts = [polygon([(CX - 70, FLOOR - 66), (CX + 70, FLOOR - 66), (CX + 120, FLOOR), (CX - 120, FLOOR)], main,
                     stroke=trim, stroke_width=4),
             rect(CX - 120, FLOOR, 240, CANVAS_H - FLOOR - 20, main, stroke=trim, stroke_width=4)]
    for k in range(3):  # steps
        y = FLOOR + 30 + k * 34
        parts.append(rect(CX - 120, y, 240, 5, trim, opacity=0.6))
    parts.append(ellipse(CX, FLOOR - 34, 60, 18, trim, opacity=0.85))
    parts.append(dot_ring(CX, FLOOR - 34, 48, 16, 3, main))
    if index % 2:
        parts.append(dots_along(line_points((CX - 100, FLOOR + 10), (CX + 100, FLOOR + 10), 9), 4, trim))
    return parts


PILLARS = [(GOLD, GOLD_LIGHT, DEEP_RED), (IVORY, GOLD, ROSE), (MAROON, GOLD_LIGHT, GOLD), (WHITE, SKY, ROYAL),
           (EMERALD, GOLD_LIGHT, ROSE), (ROSE, GOLD, MAROON)]


def pillar(x, top, bottom, body, trim):
    return [rect(x - 16, top, 32, bottom - top, body, stroke=trim, stroke_width=3),
            rect(x - 24, top - 10, 48, 16, trim, rx=4), rect(x - 24, bottom - 8, 48, 16, trim, rx=4),
            dots_along(line_points((x, top + 24), (x, bottom - 24), 8), 3.5, trim)]


def mandap(doc, index):
    body, trim, canopy = PILLARS[index]
    parts = []
    for x in (130, CANVAS_W - 130):          # back posts, shorter in perspective
        parts += pillar(x, 120, FLOOR - 68, body, trim)
    for x in (44, CANVAS_W - 44):
        parts += pillar(x, 90, FLOOR, body, trim)
    if index % 2 == 0:   # a domed canopy
        parts.append(path(P("M", 20, 100, "Q", CX, -40, CANVAS_W - 20, 100, "Z"), canopy, stroke=trim, stroke_width=5))
        parts.append(circle(CX, 26, 12, trim))
    else:                # a flat canopy with a scalloped valance
        parts.append(rect(20, 40, CANVAS_W - 40, 60, canopy, rx=10, stroke=trim, stroke_width=5))
        parts.append(scallop_row(24, CANVAS_W - 24, 100, 14, trim))
    parts.append(rect(20, 92, CANVAS_W - 40, 14, trim, rx=6))
    return parts


SOFAS = [(DEEP_RED, GOLD), (IVORY, GOLD), (ROSE, GOLD_LIGHT), (ROYAL, GOLD_LIGHT), (EMERALD, GOLD_LIGHT),
         (PLUM, GOLD)]


def seating(doc, index):
    """A couple's sofa (or, for the later designs, two thrones) at the back of the floor."""
    cloth, wood = SOFAS[index]
    if index < 3:
        return [path(P("M", CX - 130, 470, "C", CX - 140, 360, CX - 60, 330, CX, 350, "C", CX + 60, 330, CX + 140, 360,
                       CX + 130, 470, "Z"), wood),
                path(P("M", CX - 116, 466, "C", CX - 120, 380, CX - 56, 356, CX, 372, "C", CX + 56, 356, CX + 120, 380,
                       CX + 116, 466, "Z"), cloth),
                rect(CX - 150, 450, 300, 50, cloth, rx=20, stroke=wood, stroke_width=5),
                rect(CX - 140, 498, 16, 18, wood), rect(CX + 124, 498, 16, 18, wood),
                dots_along(line_points((CX - 100, 474), (CX + 100, 474), 9), 4, wood)]
    parts = []
    for s in (-1, 1):
        x = CX + s * 70
        parts += [path(P("M", x - 56, 480, "L", x - 56, 380, "Q", x, 320, x + 56, 380, "L", x + 56, 480, "Z"), wood),
                  path(P("M", x - 42, 476, "L", x - 42, 392, "Q", x, 344, x + 42, 392, "L", x + 42, 476, "Z"), cloth),
                  rect(x - 64, 466, 128, 36, cloth, rx=12, stroke=wood, stroke_width=4),
                  circle(x, 350, 9, wood)]
    return parts


GARLANDS = [(GOLD_LIGHT, "#F28C28"), (WHITE, ROSE), (DEEP_RED, ROSE), ("#F28C28", DEEP_RED), (ROSE, WHITE),
            (LILAC, WHITE)]


def flowers(doc, index):
    """Garlands swagged under the canopy, strings down the front posts and pots on the floor."""
    a, b = GARLANDS[index]
    parts = []
    for x0, x1 in ((44, CX), (CX, CANVAS_W - 44)):
        for k, (x, y) in enumerate(quad_points((x0, 110), ((x0 + x1) / 2, 190), (x1, 110), 10)):
            parts.append(marigold(x, y, 11, a if k % 2 else b, GOLD_DARK))
    for x in (44, CANVAS_W - 44):
        for k, y in enumerate(range(130, FLOOR - 20, 34)):
            parts.append(marigold(x, y, 10, b if k % 2 else a, GOLD_DARK))
    for x in (100, CANVAS_W - 100):
        parts += [path(P("M", x - 26, FLOOR - 10, "L", x - 18, FLOOR - 50, "L", x + 18, FLOOR - 50, "L", x + 26, FLOOR - 10,
                         "Z"), GOLD_DARK)]
        for k, (dx, dy) in enumerate(((-16, -66), (16, -66), (0, -84), (-26, -50), (26, -50))):
            parts.append(leaf(x, FLOOR - 52, 30, -90 + dx * 3, EMERALD))
            parts.append(rose(x + dx, FLOOR + dy, 12, a if k % 2 else b, DEEP_RED) if index >= 3 else
                         five_petal(x + dx, FLOOR + dy, 12, a if k % 2 else b, GOLD_DARK))
    return parts


def lights(doc, index):
    """Fairy-light strings, hanging lanterns, chandeliers or diyas on the floor's edge."""
    glow = [GOLD_LIGHT, WHITE, ROSE, SKY, GOLD_LIGHT, PEACH][index]
    parts = []
    if index in (0, 1, 2):
        for depth in (150, 200, 250)[: index + 1]:
            pts = quad_points((24, 80), (CX, depth), (CANVAS_W - 24, 80), 16)
            parts.append(stroke_path(P("M", 24, 80, "Q", CX, depth, CANVAS_W - 24, 80),
                                     GOLD_DARK, 3, opacity=0.9))
            parts += [circle(x, y + 6, 10, glow, stroke=WHITE, stroke_width=2) for x, y in pts]
    elif index == 3:
        for x in (110, CX, CANVAS_W - 110):
            parts += [rect(x - 1, 100, 2, 60, GOLD_DARK), lantern(x, 160, 110, [ROYAL, DEEP_RED, EMERALD][(x > CX) + (x > CX + 1)], GOLD_LIGHT, glow)]
    elif index == 4:
        for x in (140, CANVAS_W - 140):
            parts.append(rect(x - 1, 100, 2, 50, GOLD_DARK))
            parts.append(path(P("M", x - 50, 150, "Q", x, 230, x + 50, 150, "Z"), GOLD, stroke=GOLD_LIGHT, stroke_width=3))
            for k in range(5):
                parts.append(circle(x - 40 + k * 20, 176 + (2 - abs(k - 2)) * 8, 6, glow))
                parts.append(sparkle(x - 40 + k * 20, 196 + (2 - abs(k - 2)) * 8, 8, WHITE, opacity=0.8))
    else:
        for k in range(9):
            parts.append(diya(40 + k * 55, FLOOR - 6, 48))
    return parts


WALLS = [(MAROON, GOLD), (IVORY, GOLD), (ROSE, WHITE), (ROYAL, GOLD_LIGHT), (EMERALD, GOLD_LIGHT), (PLUM, ROSE)]


def backdrop(doc, index):
    """The wall behind the stage: a great arch with a medallion, on a panelled ground."""
    wall, trim = WALLS[index]
    w, h = BACKDROP_W, BACKDROP_H
    ground = doc.linear([(0, wall), (1, SHADOW)])
    parts = [rect(0, 0, w, h, ground, rx=24, stroke=trim, stroke_width=8),
             path(arch_d(80, h - 40, w - 160, 300, 60), "none", stroke=trim, stroke_width=6),
             path(arch_d(110, h - 40, w - 220, 320, 100), wall, opacity=0.6),
             mandala(w / 2, 300, 110, trim, WHITE, opacity=0.85)]
    for k in range(6):
        y = 120 + k * 110
        parts.append(paisley(40, y, 40, trim, wall, angle=-30))
        parts.append(g(paisley(0, 0, 40, trim, wall, angle=-30), transform=f"translate({w - 40} {y}) scale(-1 1)"))
    if index >= 3:
        parts.append(toran(30, w - 30, 40, [GOLD_LIGHT, "#F28C28", DEEP_RED], EMERALD))
    return parts
