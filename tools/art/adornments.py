"""Worn adornments on the model canvas: dupatta, necklace set, earrings, maang tikka,
nose ring, bangles, mehndi, footwear, bouquet and bindi. Each is a template taking the
item index, so six variants come from one drawing plus palettes and style switches."""

import math

from model import (BINDI, CX, EARLOBES, ELBOWS, FEET_X, FEET_Y, NOSTRIL, WRISTS, finger_segments, front_hand_covers,
                   hand_centre, hand_point)
from motifs import (dots_along, five_petal, leaf, lotus, marigold, paisley, quad_points, rose, sparkle)
from palette import (BINDI_COLOURS, BLUSH, DEEP_RED, EMERALD, GARMENTS, GEMS, GOLD, GOLD_DARK,
                     GOLD_LIGHT, IVORY, LILAC, MAROON, MEHNDI, MEHNDI_DARK, PEACH, PLUM, ROSE,
                     ROYAL, TEAL, WHITE)
from shading import darker, fold, glass_fill, gold_fill, hanging_fill, lighter, sheen
from svg import P, circle, num, ellipse, g, path, polar, polygon, rotate, stroke_path, translate

PEARL = "#F4F0F6"

def _both_sides(points):
    """A left-side outline and its mirror image, for the symmetric drape of the veil."""
    return points, [(2 * CX - x, y) for x, y in points]


# The veil covers the crown behind the hair, frames the face and falls behind the shoulders
# and upper arms, so the arms and sleeves stay in sight; below the elbows the forearms are
# drawn over it anyway.
VEIL_OUTER = P("M", 420, 930, "C", 414, 760, 402, 560, 400, 420, "C", 400, 240, 372, 58, CX, 50,
               "C", 128, 58, 100, 240, 100, 420, "C", 98, 560, 86, 760, 80, 930)
VEIL_INNER_LEFT = ("M", 156, 945, "C", 156, 760, 150, 640, 150, 596, "C", 150, 578, 130, 566, 125, 540,
                   "C", 121, 500, 121, 460, 124, 420, "C", 127, 388, 136, 330, 146, 292)
VEIL_FACE = ("C", 134, 240, 140, 150, 190, 118, "C", 220, 104, 280, 104, 310, 118,
             "C", 360, 150, 366, 240, 354, 292)
VEIL_INNER_RIGHT = ("C", 364, 330, 373, 388, 376, 420, "C", 379, 460, 379, 500, 375, 540,
                    "C", 370, 566, 350, 578, 350, 596, "C", 350, 640, 344, 760, 344, 945)
DUPATTA = (P(*VEIL_INNER_LEFT, *VEIL_FACE, *VEIL_INNER_RIGHT) + " " +
           P("L", 420, 930, "C", 414, 760, 402, 560, 400, 420, "C", 400, 240, 372, 58, CX, 50,
             "C", 128, 58, 100, 240, 100, 420, "C", 98, 560, 86, 760, 80, 930, "Z"))
VEIL_FACE_EDGE = P("M", 146, 292, *VEIL_FACE)


def _jaw_points(n=8):
    """Points down the left jaw line of the face to the neck, where the veil's lining shows."""
    p0, p1, p2, p3 = (150, 240), (150, 300), (198, 346), (CX, 346)
    out = []
    for k in range(n + 1):
        t = 0.42 + 0.38 * k / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def veil_lining():
    """The inside of the veil, in its shade, seen behind the neck between the jaw, the
    shoulders and the veil's edge."""
    shapes = []
    for sgn in (-1, 1):
        x = (lambda v: v) if sgn < 0 else (lambda v: 2 * CX - v)
        jaw = _jaw_points()
        # down the jaw and neck, over the top of the shoulder and along the outside of the upper
        # arm; the far side runs under the veil itself
        pts = [(146, 290)] + jaw + [(223, 344), (223, 376), (172, 384), (152, 392), (143, 420), (136, 452), (131, 490),
                                    (131, 530), (138, 556), (110, 556), (112, 300)]
        shapes.append(" ".join(["M"] + [f"{num(float(x(px)))} {num(float(py))}" if i == 0 else
                                        f"L {num(float(x(px)))} {num(float(py))}" for i, (px, py) in enumerate(pts)]) + " Z")
    return shapes


def dupatta(doc, index):
    main, border, trim, accent = GARMENTS["dupatta"][index]
    parts = [path(d, darker(main, 0.3)) for d in veil_lining()]
    parts.append(path(DUPATTA, hanging_fill(doc, main, 0.22), opacity=0.92))
    # folds down the falling ends and a sheen where the silk turns towards the light
    for sgn in (-1, 1):
        x = (lambda v: v) if sgn < 0 else (lambda v: 2 * CX - v)
        parts.append(fold(P("M", x(112), 430, "C", x(110), 600, x(108), 760, x(104), 920), main, 4, 0.3))
        parts.append(fold(P("M", x(138), 600, "C", x(136), 720, x(134), 820, x(132), 930), main, 3, 0.25))
        parts.append(sheen(P("M", x(106), 250, "C", x(104), 330, x(106), 380, x(108), 420), 5, 0.18))
        parts.append(sheen(P("M", x(122), 620, "C", x(121), 720, x(119), 820, x(118), 900), 6, 0.1))
    parts += [stroke_path(VEIL_OUTER, border, 14),
              stroke_path(VEIL_OUTER, lighter(border, 0.35), 3, opacity=0.7),
              stroke_path(VEIL_OUTER, trim, 4, stroke_dasharray="2 10"),
              stroke_path(VEIL_FACE_EDGE, border, 6)]
    for x0, x1 in ((80, 156), (344, 420)):
        parts.append(path(P("M", x0, 930, "L", x1, 945, "L", x1, 915, "L", x0, 900, "Z"), border))
        for k in range(6):
            tx = x0 + 6 + k * (x1 - x0 - 12) / 5
            ty = 932 + (k * 15 / 5)
            parts.append(stroke_path(P("M", tx, ty, "L", tx, ty + 22), border, 3))
            parts.append(circle(tx, ty + 25, 4, accent))
    # scattered motifs on the falling ends
    for x, y in ((114, 340), (112, 480), (116, 620), (122, 760), (124, 870)):
        for px in (x, 2 * CX - x):
            if index % 3 == 0:
                parts.append(paisley(px, y, 18, border, accent))
            elif index % 3 == 1:
                parts.append(five_petal(px, y, 7, border, accent))
            else:
                parts.append(sparkle(px, y, 8, border))
    parts.append(dots_along(quad_points((120, 180), (CX, 40), (380, 180), 9), 4, border))
    return parts


def gem(x, y, r, colour):
    """A cut stone in a thin gold setting, with a glint where the light falls."""
    return g(circle(x, y, r, colour, stroke=GOLD_LIGHT, stroke_width=1.5),
             circle(x - r * 0.35, y - r * 0.35, r * 0.3, WHITE, opacity=0.75))


def necklace(doc, index):
    stone, second = GEMS[index]
    style = index % 3
    parts = []
    # choker hugging the base of the neck
    parts.append(path(P("M", 220, 366, "Q", CX, 404, 280, 366, "L", 282, 380, "Q", CX, 422, 218, 380, "Z"),
                      gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
    parts.append(stroke_path(P("M", 226, 372, "Q", CX, 406, 274, 372), WHITE, 1.5, opacity=0.45))
    for x, y in quad_points((222, 376), (CX, 414), (278, 376), 7):
        parts.append(gem(x, y, 5, stone))
    for x, y in quad_points((224, 384), (CX, 424), (276, 384), 9):
        parts.append(circle(x, y + 6, 2.5, second if second != WHITE else PEARL))
    # long haar to the chest with a pendant
    if style == 0:
        rows = [(200, 470, 4)]
    elif style == 1:
        rows = [(206, 440, 3.5), (196, 480, 4)]
    else:
        rows = [(204, 450, 3), (194, 476, 3), (186, 500, 3)]
    for spread, depth, r in rows:
        pts = quad_points((spread + 14, 384), (CX, depth * 2 - 400), (500 - spread - 14, 384), 20)
        parts.append(dots_along(pts, r, PEARL if style == 2 else GOLD_LIGHT))
    depth = rows[-1][1]
    py = (384 + (depth * 2 - 400)) / 2 + 6
    if style == 0:
        parts.append(path(P("M", CX, py - 6, "C", 230, py + 8, 232, py + 40, CX, py + 48,
                            "C", 268, py + 40, 270, py + 8, CX, py - 6, "Z"), gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
        parts.append(ellipse(CX, py + 20, 10, 14, stone, stroke=GOLD_LIGHT, stroke_width=2))
    elif style == 1:
        parts.append(paisley(CX, py + 20, 40, GOLD, stone))
    else:
        parts.append(circle(CX, py + 16, 18, gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
        parts.append(circle(CX, py + 16, 10, stone))
        for k in range(5):
            x = CX - 14 + k * 7
            parts.append(circle(x, py + 40 + (4 if k % 2 else 0), 3.5, PEARL))
    return parts


def earrings(doc, index):
    stone, second = GEMS[(index + 2) % len(GEMS)]
    parts = []
    for ex, ey in EARLOBES:
        parts.append(circle(ex, ey, 6, gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
        if index == 0:    # jhumka bell
            parts.append(path(P("M", ex - 16, ey + 40, "Q", ex, ey + 4, ex + 16, ey + 40, "Z"), gold_fill(doc),
                              stroke=GOLD_DARK, stroke_width=1.5))
            parts.append(stroke_path(P("M", ex - 8, ey + 30, "Q", ex - 4, ey + 18, ex, ey + 16), WHITE, 1.5, opacity=0.5))
            parts.append(dots_along([(ex - 12 + 6 * k, ey + 44) for k in range(5)], 3, PEARL))
            parts.append(circle(ex, ey + 18, 5, stone))
        elif index == 1:  # chandbali crescent
            parts.append(path(P("M", ex - 20, ey + 10, "A", 20, 20, 0, 0, 0, ex + 20, ey + 10,
                                "A", 14, 14, 0, 0, 1, ex - 20, ey + 10, "Z"), gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
            parts.append(circle(ex, ey + 22, 4, stone))
            parts.append(dots_along(quad_points((ex - 20, ey + 14), (ex, ey + 44), (ex + 20, ey + 14), 7), 2.6, PEARL))
        elif index == 2:  # pearl drops
            for k in range(3):
                parts.append(circle(ex, ey + 12 + k * 11, 5 - k * 0.5, PEARL, stroke="#D9CFE0", stroke_width=1))
            parts.append(ellipse(ex, ey + 50, 6, 8, stone))
        elif index == 3:  # hoops
            parts.append(circle(ex, ey + 22, 18, "none", stroke=GOLD, stroke_width=4))
            parts.append(circle(ex, ey + 40, 4, stone))
        elif index == 4:  # chandelier
            parts.append(polygon([(ex, ey + 6), (ex + 14, ey + 24), (ex, ey + 36), (ex - 14, ey + 24)], GOLD))
            parts.append(circle(ex, ey + 24, 6, stone))
            for k in range(-2, 3):
                parts.append(stroke_path(P("M", ex + k * 6, ey + 32, "L", ex + k * 7, ey + 48), GOLD, 1.5))
                parts.append(circle(ex + k * 7, ey + 50, 2.8, second if second != WHITE else PEARL))
        else:             # floral studs with a drop
            parts.append(five_petal(ex, ey + 2, 10, stone, GOLD_LIGHT))
            parts.append(stroke_path(P("M", ex, ey + 12, "L", ex, ey + 28), GOLD, 2))
            parts.append(ellipse(ex, ey + 34, 5, 7, GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=1))
    return parts


def maangtikka(doc, index):
    stone, second = GEMS[index]
    x, top, py = CX, 100, 160
    parts = [stroke_path(P("M", x, top, "L", x, py - 12), GOLD, 3),
             dots_along([(x, top + 8 + 10 * k) for k in range(5)], 2.8, GOLD_LIGHT)]
    if index % 3 == 0:
        parts.append(circle(x, py, 13, gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
        parts.append(circle(x, py, 7, stone))
    elif index % 3 == 1:
        parts.append(path(P("M", x, py - 14, "C", x - 16, py, x - 10, py + 16, x, py + 18,
                            "C", x + 10, py + 16, x + 16, py, x, py - 14, "Z"), gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
        parts.append(ellipse(x, py + 4, 5, 8, stone))
    else:
        parts.append(path(P("M", x - 16, py - 6, "A", 16, 16, 0, 0, 0, x + 16, py - 6,
                            "A", 11, 11, 0, 0, 1, x - 16, py - 6, "Z"), gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5))
        parts.append(circle(x, py - 10, 5, stone))
    if index >= 3:
        parts.append(dots_along([(x - 8 + 8 * k, py + 22) for k in range(3)], 3, second if second != WHITE else PEARL))
    return parts


def nosering(doc, index):
    """Worn through the left nostril wing: the ring hangs out towards the cheek and clears the
    lips; the bridal nath carries a pearl chain up to the hair above the ear."""
    stone, second = GEMS[(index + 1) % len(GEMS)]
    nx, ny = NOSTRIL
    gold = gold_fill(doc)
    parts = []
    if index == 5:        # simple stud on the nostril wing
        return [circle(nx + 1, ny, 5, gold, stroke=GOLD_DARK, stroke_width=1),
                circle(nx + 1, ny, 3, stone), circle(nx - 0.5, ny - 1.5, 1.1, WHITE, opacity=0.85)]
    r = 8 + (index % 3) * 2
    cx, cy = nx + r * 0.78, ny + r * 0.22
    if index in (0, 2, 4):
        # bridal nath: a chain of pearls to the hair above the ear
        start = polar(cx, cy, r, -30)
        parts.append(stroke_path(P("M", start[0], start[1], "Q", 330, 296, 352, 236), GOLD, 1.5))
        parts.append(dots_along(quad_points(start, (330, 296), (352, 236), 9), 2.2, PEARL))
    parts.append(circle(cx, cy, r, "none", stroke=GOLD_DARK, stroke_width=3.4))
    parts.append(circle(cx, cy, r, "none", stroke=GOLD_LIGHT, stroke_width=2))
    parts.append(circle(*polar(cx, cy, r, 100), 3.4, stone, stroke=GOLD_DARK, stroke_width=0.8))
    parts.append(circle(*polar(cx, cy, r, 62), 2.2, PEARL))
    parts.append(circle(*polar(cx, cy, r, 138), 2.2, PEARL))
    if index in (1, 4):
        parts.append(five_petal(*polar(cx, cy, r, 20), 4, second if second != WHITE else PEARL, GOLD_LIGHT))
    # the fine hook through the nostril
    parts.append(circle(nx, ny, 1.6, GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=0.6))
    return parts


def bangles(doc, index):
    palettes = [
        [DEEP_RED, GOLD, DEEP_RED, GOLD, DEEP_RED],
        [GOLD, GOLD_LIGHT, GOLD, GOLD_LIGHT, GOLD],
        [EMERALD, GOLD, EMERALD, GOLD, EMERALD],
        [MAROON, IVORY, MAROON, IVORY, MAROON],
        [ROSE, GOLD_LIGHT, PLUM, GOLD_LIGHT, ROSE],
        [ROYAL, GOLD, TEAL, GOLD, ROYAL],
    ]
    cols = palettes[index]
    parts = []
    for side in (0, 1):
        (ex, ey), (wx, wy) = ELBOWS[side], WRISTS[side]
        ln = math.hypot(wx - ex, wy - ey)
        ux, uy = (wx - ex) / ln, (wy - ey) / ln
        ang = math.degrees(math.atan2(uy, ux))
        n = 5 if index != 1 else 4
        for k in range(n):
            bx, by = wx - ux * (4 + k * 9), wy - uy * (4 + k * 9)
            fill = gold_fill(doc) if cols[k] in (GOLD, GOLD_LIGHT) else glass_fill(doc, cols[k])
            parts.append(ellipse(0, 0, 5.5, 22, fill, stroke=GOLD_DARK, stroke_width=1.2,
                                 transform=f"{translate(bx, by)} {rotate(ang)}"))
            parts.append(ellipse(0, 0, 1.6, 12, WHITE, opacity=0.4,
                                 transform=f"{translate(bx, by)} {rotate(ang)} translate(-1.8 -4)"))
            if cols[k] in (GOLD, GOLD_LIGHT) and index != 1:
                parts.append(dots_along([(0, -14), (0, -6), (0, 2), (0, 10)], 1.6, WHITE))
        if index == 1:   # kada: one broad carved gold band
            bx, by = wx - ux * 44, wy - uy * 44
            parts.append(g(ellipse(0, 0, 9, 24, gold_fill(doc), stroke=GOLD_DARK, stroke_width=1.5),
                           dots_along([(0, -15), (0, -5), (0, 5), (0, 15)], 2.5, DEEP_RED),
                           transform=f"{translate(bx, by)} {rotate(ang)}"))
    return parts


def mehndi(doc, index):
    c, dark = MEHNDI, MEHNDI_DARK
    parts = []
    for side in (0, 1):
        (ex, ey), (wx, wy) = ELBOWS[side], WRISTS[side]
        # vine along the forearm from wrist towards the elbow
        if index in (1, 4):
            pts = [(wx + (ex - wx) * f, wy + (ey - wy) * f) for f in (0.15, 0.35, 0.55, 0.75)]
            for k, (x, y) in enumerate(pts):
                if index == 1:
                    parts.append(paisley(x, y, 18, c, BLUSH, angle=45 if side == 0 else -45))
                else:
                    parts.append(lotus(x, y + 6, 16, c, BLUSH))
        elif index == 2:
            for f in (0.15, 0.3, 0.45, 0.6, 0.75):
                x, y = wx + (ex - wx) * f, wy + (ey - wy) * f
                parts.append(circle(x, y, 6, "none", stroke=c, stroke_width=2))
                parts.append(circle(x, y, 2, c))
        elif index == 3:
            for f in (0.2, 0.45, 0.7):
                x, y = wx + (ex - wx) * f, wy + (ey - wy) * f
                parts.append(five_petal(x, y, 9, c, BLUSH))
        elif index == 0:
            x, y = wx + (ex - wx) * 0.35, wy + (ey - wy) * 0.35
            parts.append(g(circle(0, 0, 11, "none", stroke=c, stroke_width=2), five_petal(0, 0, 7, c, BLUSH),
                           transform=translate(x, y)))
            parts.append(dots_along([(wx + (ex - wx) * f, wy + (ey - wy) * f) for f in (0.55, 0.65, 0.75)], 2.2, c))
        else:
            # a bracelet chain at the wrist only
            parts.append(dots_along([(wx + (ex - wx) * 0.12 + k * 4 * (1 if side else -1), wy + (ey - wy) * 0.12 - k * 4)
                                     for k in range(-3, 4)], 2, c))
    # the backs of both hands: a medallion or motif, lines across the fingers and dark tips
    for side in (1, 0):
        centre = hand_centre(side)
        ang = 45 if side == 0 else -45
        if index == 0:
            parts.append(g(circle(0, 0, 10, "none", stroke=c, stroke_width=2), five_petal(0, 0, 6.5, c, BLUSH),
                           transform=translate(*centre)))
        elif index == 1:
            parts.append(paisley(centre[0], centre[1], 20, c, BLUSH, angle=ang))
        elif index == 2:
            for dx, dy in ((-6, -6), (6, -6), (-6, 6), (6, 6), (0, 0)):
                parts.append(circle(centre[0] + dx, centre[1] + dy, 2.4, c))
            parts.append(circle(centre[0], centre[1], 11, "none", stroke=c, stroke_width=1.8))
        elif index == 3:
            parts.append(five_petal(centre[0], centre[1], 10, c, BLUSH))
        elif index == 4:
            parts.append(lotus(centre[0], centre[1] + 8, 20, c, BLUSH))
        else:
            parts.append(circle(centre[0], centre[1], 4, c))
        for k, seg in enumerate(finger_segments(side)):
            (bx, by), (mx, my), (tx, ty), w = seg
            # a dark cap over each finger tip
            ux, uy = tx - mx, ty - my
            ln = math.hypot(ux, uy)
            ux, uy = ux / ln, uy / ln
            hidden = side == 1 and front_hand_covers
            if not (hidden and hidden(tx - ux * 4, ty - uy * 4)):
                parts.append(stroke_path(P("M", tx - ux * 6, ty - uy * 6, "L", tx - ux * 1.5, ty - uy * 1.5), dark, w - 1.5))
            if index in (1, 3, 4) and not (hidden and hidden(bx + (mx - bx) * 0.6, by + (my - by) * 0.6)):
                # a band across the finger below the middle joint
                px, py = bx + (mx - bx) * 0.6, by + (my - by) * 0.6
                parts.append(stroke_path(P("M", px - uy * w * 0.42, py + ux * w * 0.42, "L", px + uy * w * 0.42, py - ux * w * 0.42),
                                         c, 1.6))
            if index in (0, 2, 4) and k % 2 == 1 and not (hidden and hidden(bx + (mx - bx) * 0.5, by + (my - by) * 0.5)):
                parts.append(circle(bx + (mx - bx) * 0.5, by + (my - by) * 0.5, 1.7, c))
    # lattice over the hands for the densest pattern
    if index == 4:
        for side in (0, 1):
            for k in range(-2, 3):
                a, b = hand_point(side, 4, k * 6 - 3), hand_point(side, 24, k * 6 + 3)
                if side == 1 and (front_hand_covers(*a) or front_hand_covers(*b)):
                    continue
                parts.append(stroke_path(P("M", a[0], a[1], "L", b[0], b[1]), dark, 1.1, opacity=0.7))
    return parts


def footwear(doc, index):
    cols = [(DEEP_RED, GOLD_LIGHT), (GOLD, DEEP_RED), (MAROON, GOLD_LIGHT), (ROSE, GOLD), (EMERALD, GOLD_LIGHT),
            (IVORY, GOLD)]
    main, trim = cols[index]
    parts = []
    for fx in FEET_X:
        sgn = 1 if fx > CX else -1
        x = fx + 4 * sgn
        if index in (0, 2, 4):     # closed jutti with a curled toe
            d = P("M", x - 24, FEET_Y + 2, "C", x - 24, FEET_Y - 14, x + 24, FEET_Y - 14, x + 24, FEET_Y + 2,
                  "C", x + 24, FEET_Y + 14, x + 10, FEET_Y + 20, x, FEET_Y + 19,
                  "C", x - 10, FEET_Y + 20, x - 24, FEET_Y + 14, x - 24, FEET_Y + 2, "Z")
            parts.append(path(d, glass_fill(doc, main), stroke=GOLD_DARK, stroke_width=1.5))
            parts.append(stroke_path(P("M", x - 16, FEET_Y + 8, "Q", x - 14, FEET_Y + 14, x - 6, FEET_Y + 16), WHITE, 2,
                                     opacity=0.4))
            parts.append(path(P("M", x - 18, FEET_Y + 2, "Q", x, FEET_Y - 12, x + 18, FEET_Y + 2), "none",
                              stroke=trim, stroke_width=4))
            parts.append(five_petal(x, FEET_Y + 7, 5, trim, main))
            parts.append(stroke_path(P("M", x, FEET_Y + 19, "q", 0, 6, 5 * sgn, 5), trim, 2.5))
        elif index in (1, 3):      # strappy sandal over the bare foot
            parts.append(ellipse(x, FEET_Y + 16, 22, 5, main, stroke=GOLD_DARK, stroke_width=1))
            for k in range(3):
                parts.append(stroke_path(P("M", x - 18 + k * 4, FEET_Y + 10 - k * 5, "Q", x, FEET_Y - 2 - k * 6,
                                           x + 18 - k * 4, FEET_Y + 10 - k * 5), main, 4))
            parts.append(circle(x, FEET_Y - 3, 4, trim))
        else:                      # embellished slipper
            d = P("M", x - 23, FEET_Y + 4, "Q", x, FEET_Y - 16, x + 23, FEET_Y + 4,
                  "Q", x + 22, FEET_Y + 18, x, FEET_Y + 18, "Q", x - 22, FEET_Y + 18, x - 23, FEET_Y + 4, "Z")
            parts.append(path(d, glass_fill(doc, main), stroke=GOLD_DARK, stroke_width=1.5))
            parts.append(stroke_path(P("M", x - 15, FEET_Y + 4, "Q", x - 8, FEET_Y - 5, x + 2, FEET_Y - 6), WHITE, 2,
                                     opacity=0.45))
            parts.append(dots_along([(x - 12 + 6 * k, FEET_Y + 2 - (3 if k == 2 else 0)) for k in range(5)], 2.5, trim))
    return parts


def bouquet(doc, index):
    styles = [
        ("rose", DEEP_RED, MAROON, EMERALD),
        ("marigold", "#F29A2E", GOLD_LIGHT, EMERALD),
        ("jasmine", WHITE, GOLD_LIGHT, "#3F8F5A"),
        ("rose", ROSE, DEEP_RED, "#3F8F5A"),
        ("lotus", "#F3A6BF", GOLD_LIGHT, TEAL),
        ("mixed", PLUM, LILAC, EMERALD),
    ]
    kind, main, second, leafc = styles[index]
    cx, cy = CX, 572
    ribbon = [DEEP_RED, GOLD, IVORY, GOLD_LIGHT, ROSE, PLUM][index]
    parts = [path(P("M", cx - 16, cy + 30, "L", cx + 16, cy + 30, "L", cx + 8, cy + 150, "L", cx - 8, cy + 150, "Z"),
                  "#5E8B4A")]
    parts.append(path(P("M", cx - 20, cy + 52, "L", cx + 20, cy + 52, "L", cx + 16, cy + 100, "L", cx - 16, cy + 100, "Z"),
                      ribbon, stroke=GOLD_DARK, stroke_width=1))
    parts.append(path(P("M", cx, cy + 76, "C", cx - 30, cy + 100, cx - 26, cy + 150, cx - 18, cy + 168, "L", cx - 8, cy + 166,
                        "C", cx - 14, cy + 140, cx - 12, cy + 100, cx, cy + 76, "Z"), ribbon))
    parts.append(path(P("M", cx, cy + 76, "C", cx + 30, cy + 100, cx + 26, cy + 150, cx + 18, cy + 168, "L", cx + 8, cy + 166,
                        "C", cx + 14, cy + 140, cx + 12, cy + 100, cx, cy + 76, "Z"), ribbon))
    for ang in (-160, -130, -50, -20, 200, 160, 20):
        lx, ly = polar(cx, cy + 10, 54, ang)
        parts.append(leaf(lx, ly, 34, ang, leafc))
    ring = [(0, 0)] + [polar(0, 0, 32, a) for a in range(-90, 270, 60)] + \
           [polar(0, 0, 50, a) for a in range(-150, 30, 36)]
    for k, (dx, dy) in enumerate(ring):
        x, y = cx + dx, cy + dy * 0.85
        colour = main if (k % 3 != 2 or kind == "mixed") else second
        if kind == "mixed":
            colour = [PLUM, LILAC, ROSE, PEACH][k % 4]
        if kind in ("rose", "mixed"):
            parts.append(rose(x, y, 17, colour, second if kind == "rose" else MAROON))
        elif kind == "marigold":
            parts.append(marigold(x, y, 17, colour, GOLD))
        elif kind == "jasmine":
            parts.append(five_petal(x, y, 16, colour, second))
        else:
            parts.append(lotus(x, y + 10, 30, colour, second))
    for k in range(8):
        x, y = polar(cx, cy, 44, k * 45 + 20)
        parts.append(circle(x, y, 3, GOLD_LIGHT))
    return parts


def bindi(doc, index):
    x, y = BINDI
    col = BINDI_COLOURS[index]
    if index == 0:
        return [circle(x, y, 6.5, col)]
    if index == 1:
        return [path(P("M", x, y - 12, "C", x - 7, y - 2, x - 6, y + 6, x, y + 7, "C", x + 6, y + 6, x + 7, y - 2, x, y - 12, "Z"),
                     col), circle(x, y + 12, 2, GOLD_LIGHT)]
    if index == 2:
        return [circle(x, y, 6, col, stroke=GOLD_DARK, stroke_width=1), dots_along([polar(x, y, 10, a) for a in range(0, 360, 60)], 2, WHITE)]
    if index == 3:
        return [path(P("M", x - 8, y - 8, "A", 8, 8, 0, 0, 0, x + 8, y - 8, "A", 6, 6, 0, 0, 1, x - 8, y - 8, "Z"), col),
                circle(x, y + 5, 3.5, DEEP_RED)]
    if index == 4:
        return [ellipse(x, y - 2, 3, 9, col), circle(x, y + 10, 3, GOLD_LIGHT)]
    return [five_petal(x, y, 8, col, GOLD_LIGHT)]


ADORNMENTS = {"dupatta": dupatta, "jewellery": necklace, "earrings": earrings, "maangtikka": maangtikka,
              "nosering": nosering, "bangles": bangles, "mehndi": mehndi, "footwear": footwear,
              "bouquet": bouquet, "bindi": bindi}
