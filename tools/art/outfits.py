"""Full outfits on the model canvas: lehenga, saree and gown. One template per garment,
filled from the variant palettes; the motif style also cycles per variant so the six
items of a category differ in more than colour."""

from model import CX, HEM_Y, torso_path
from motifs import (dots_along, five_petal, line_points, lotus, paisley, quad_points, sparkle)
from palette import GARMENTS, GOLD, GOLD_DARK, GOLD_LIGHT, INK, WHITE
from shading import darker, depth, fold, gold_fill, hanging_overlay, sheen, volume
from svg import P, circle, g, path, polygon, stroke_path

LEHENGA_SKIRT = P("M", 192, 552, "L", 308, 552, "C", 340, 700, 410, 900, 442, 1018,
                  "Q", CX, 1062, 58, 1018, "C", 90, 900, 160, 700, 192, 552, "Z")
LEHENGA_HEM = ((58, 1018), (CX, 1062), (442, 1018))


def half_width(y, top_y, top_hw, bottom_y, bottom_hw, inset=0):
    f = (y - top_y) / (bottom_y - top_y)
    return top_hw + (bottom_hw - top_hw) * f - inset


def buti_grid(top_y, bottom_y, top_hw, bottom_hw, rows, spacing, inset):
    """Staggered points inside a flared skirt for small scattered motifs."""
    pts = []
    for r in range(rows):
        y = top_y + (bottom_y - top_y) * (r + 0.5) / rows
        hw = half_width(y, top_y, top_hw, bottom_y, bottom_hw, inset)
        n = max(1, int(2 * hw / spacing))
        for k in range(n + 1):
            x = CX - hw + (2 * hw) * k / max(1, n) + (spacing / 2 if r % 2 else 0)
            if abs(x - CX) <= hw:
                pts.append((x, y))
    return pts


def motif(kind, x, y, size, colour, accent):
    if kind == 0:
        return paisley(x, y, size, colour, accent)
    if kind == 1:
        return lotus(x, y + size * 0.4, size, colour, accent)
    if kind == 2:
        return five_petal(x, y, size * 0.4, colour, accent)
    return g(circle(x, y, size * 0.22, colour), circle(x, y, size * 0.09, accent))


def gold_or(doc, colour):
    """Gold trims get the polished gold fill; other trims keep their colour."""
    return gold_fill(doc) if colour in (GOLD, GOLD_LIGHT) else colour


def blouse(doc, colour, trim, accent, sleeve_y, kind):
    parts = [path(torso_path(sleeve_y), colour, stroke=darker(colour, 0.3), stroke_width=2.5),
             path(torso_path(sleeve_y), volume(doc, colour)),
             # the cloth gathers under the bust and creases at the inner elbow of the sleeve
             fold(P("M", 206, 486, "Q", CX, 500, 294, 486), colour, 3, 0.3),
             fold(P("M", 150, sleeve_y - 14, "Q", 158, sleeve_y - 30, 168, sleeve_y - 40), colour, 2.5, 0.3),
             fold(P("M", 350, sleeve_y - 14, "Q", 342, sleeve_y - 30, 332, sleeve_y - 40), colour, 2.5, 0.3),
             # silk sheen on the lit shoulder and down the front
             sheen(P("M", 160, 400, "Q", 176, 394, 196, 396), 5, 0.3),
             sheen(P("M", 214, 420, "C", 210, 460, 212, 500, 218, 540), 10, 0.08),
             stroke_path(P("M", 222, 381, "C", 230, 405, 270, 405, 278, 381), trim, 6)]
    flare = (sleeve_y - 452) * 0.06
    for sx, dx in ((134 - flare, 38), (366 + flare, -38)):
        parts.append(stroke_path(P("M", sx, sleeve_y, "L", sx + dx, sleeve_y + 5), trim, 7))
        parts.append(stroke_path(P("M", sx + 3, sleeve_y - 2, "L", sx + dx * 0.7, sleeve_y + 2), WHITE, 1.5, opacity=0.45))
    parts.append(dots_along(line_points((200, 470), (300, 470), 5), 4, trim))
    parts.append(motif(kind, CX, 440, 22, trim, accent))
    return parts


def skirt_shading(doc, d, colour, hem_pts, waist_y=570, crease=0.28):
    """Round a skirt and let it fall into folds: a see-through volume and hem shade over it,
    soft crease lines from the knee down and two long sheen strokes on the lit side."""
    parts = [path(d, volume(doc, colour)), path(d, depth(doc, colour))]
    for k, (hx, hy) in enumerate(hem_pts):
        if k % 2:
            continue
        top = waist_y + 180 + (k % 3) * 40
        mx = CX + (hx - CX) * 0.55
        parts.append(fold(P("M", mx, top, "Q", CX + (hx - CX) * 0.8, (top + hy) / 2, hx, hy - 8), colour, 3.5, crease))
    parts.append(sheen(P("M", 216, waist_y + 30, "C", 198, waist_y + 160, 172, waist_y + 300, 152, waist_y + 420), 18, 0.07))
    parts.append(sheen(P("M", 220, waist_y + 40, "C", 206, waist_y + 160, 186, waist_y + 290, 172, waist_y + 400), 7, 0.09))
    return parts


def lehenga(doc, index):
    main, second, trim, accent = GARMENTS["lehenga"][index]
    kind = index % 4
    skirt_fill = doc.linear([(0, second), (0.35, main), (1, main)], 0, 0, 0, 1)
    parts = [path(LEHENGA_SKIRT, skirt_fill, stroke=darker(main, 0.3), stroke_width=2.5)]
    parts += skirt_shading(doc, LEHENGA_SKIRT, main, quad_points(*LEHENGA_HEM, 12)[1:-1])
    # kalis: panel seams radiating from the waist
    hem = quad_points(*LEHENGA_HEM, 10)
    for k, (hx, hy) in enumerate(hem[1:-1]):
        wx = 196 + (k + 1) * 108 / 9
        parts.append(stroke_path(P("M", wx, 560, "L", hx, hy - 40), trim, 2, opacity=0.45))
    for x, y in buti_grid(620, 940, 62, 170, 5, 56, 28):
        parts.append(motif(kind, x, y, 18, trim, accent))
    # gold hem border with a motif row
    parts.append(path(P("M", 58, 1018, "Q", CX, 1062, 442, 1018, "L", 430, 972, "Q", CX, 1014, 70, 972, "Z"),
                      gold_or(doc, trim)))
    parts.append(path(P("M", 64, 996, "Q", CX, 1040, 436, 996), "none", stroke=second, stroke_width=16,
                      stroke_linecap="round"))
    for x, y in quad_points((64, 996), (CX, 1040), (436, 996), 12):
        parts.append(motif(kind, x, y - 1, 16, trim, accent))
    parts.append(dots_along(quad_points((72, 968), (CX, 1010), (428, 968), 22), 3.5, GOLD_LIGHT))
    parts.append(path(P("M", 188, 548, "L", 312, 548, "L", 314, 570, "L", 186, 570, "Z"), gold_or(doc, trim),
                      stroke=GOLD_DARK, stroke_width=1.5))
    parts.append(stroke_path(P("M", 192, 552, "L", 308, 552), WHITE, 1.5, opacity=0.5))
    parts.append(dots_along(line_points((190, 559), (310, 559), 10), 3, accent))
    parts.extend(blouse(doc, second if index % 2 else main, trim, accent, 470, kind))
    return parts


def saree(doc, index):
    main, second, trim, accent = GARMENTS["saree"][index]
    kind = (index + 1) % 4
    parts = []
    skirt = P("M", 194, 552, "L", 306, 552, "L", 370, HEM_Y, "Q", CX, HEM_Y + 16, 130, HEM_Y, "Z")
    parts.append(path(skirt, main, stroke=darker(main, 0.3), stroke_width=2.5))
    parts += [path(skirt, volume(doc, main)), path(skirt, depth(doc, main))]
    # front pleats fan out from under the waist
    for k in range(7):
        x0 = 226 + k * 8
        x1 = 196 + k * 18
        fill = second if k % 2 else main
        parts.append(polygon([(x0, 600), (x0 + 8, 600), (x1 + 18, HEM_Y + 6), (x1, HEM_Y + 6)], fill, opacity=0.55))
        parts.append(stroke_path(P("M", x0, 600, "L", x1, HEM_Y + 6), INK, 1.2, opacity=0.25))
        if k % 2 == 0:
            parts.append(stroke_path(P("M", x0 + 3, 610, "L", x1 + 6, HEM_Y - 40), WHITE, 3, opacity=0.12))
    parts.append(path(P("M", 130, HEM_Y, "Q", CX, HEM_Y + 16, 370, HEM_Y, "L", 365, HEM_Y - 34,
                        "Q", CX, HEM_Y - 20, 135, HEM_Y - 34, "Z"), gold_or(doc, trim)))
    parts.append(dots_along(line_points((140, HEM_Y - 14), (360, HEM_Y - 14), 16), 4, second))
    for x, y in buti_grid(640, 960, 70, 112, 4, 52, 22):
        if not 200 < x < 300:
            parts.append(motif(kind, x, y, 16, trim, accent))
    parts.extend(blouse(doc, second, trim, accent, 462, kind))
    # pallu: from the right hip across the chest over the left shoulder, then down the arm
    pallu = P("M", 292, 650, "L", 340, 610, "C", 300, 520, 240, 430, 196, 384,
              "L", 140, 420, "C", 170, 470, 240, 560, 292, 650, "Z")
    parts.append(path(pallu, main, stroke=darker(main, 0.3), stroke_width=2.5))
    parts.append(path(pallu, hanging_overlay(doc)))
    # the pallu's pleats catch the light in long diagonal bands
    for k, off in enumerate((-18, 4, 24)):
        parts.append(fold(P("M", 186 + off, 400, "C", 220 + off, 450, 262 + off, 530, 300 + off * 0.6, 610), main, 3, 0.28))
        if k < 2:
            parts.append(sheen(P("M", 196 + off, 404, "C", 228 + off, 452, 266 + off, 528, 302 + off * 0.6, 600), 6, 0.12))
    parts.append(stroke_path(P("M", 340, 610, "C", 300, 520, 240, 430, 196, 384), trim, 10))
    parts.append(stroke_path(P("M", 292, 650, "C", 240, 560, 170, 470, 140, 420), trim, 8))
    for x, y in (( 214, 470), (252, 530), (286, 590)):
        parts.append(motif(kind, x, y, 18, trim, accent))
    hang = P("M", 140, 420, "L", 196, 384, "C", 186, 520, 180, 640, 182, 760,
             "L", 118, 780, "C", 114, 660, 122, 520, 140, 420, "Z")
    parts.append(path(hang, main, stroke=darker(main, 0.3), stroke_width=2.5))
    parts.append(path(hang, volume(doc, main)))
    parts.append(fold(P("M", 150, 440, "C", 144, 560, 142, 660, 146, 760), main, 3, 0.3))
    parts.append(sheen(P("M", 164, 420, "C", 158, 540, 156, 640, 160, 740), 7, 0.12))
    parts.append(path(P("M", 118, 780, "L", 182, 760, "L", 181, 730, "L", 117, 750, "Z"), gold_or(doc, trim)))
    for k in range(6):
        tx = 122 + k * 11.5
        ty = 778 - k * 3.6
        parts.append(stroke_path(P("M", tx, ty, "L", tx, ty + 18), trim, 2.5))
        parts.append(circle(tx, ty + 20, 3.2, accent))
    parts.append(stroke_path(P("M", 128, 430, "C", 120, 560, 118, 680, 121, 748), trim, 5, opacity=0.8))
    return parts


def gown(doc, index):
    main, second, trim, accent = GARMENTS["gown"][index]
    skirt_fill = doc.linear([(0, main), (0.7, main), (1, second)], 0, 0, 0, 1)
    skirt = P("M", 194, 552, "L", 306, 552, "C", 380, 640, 458, 880, 462, HEM_Y,
              "Q", CX, HEM_Y + 26, 38, HEM_Y, "C", 42, 880, 120, 640, 194, 552, "Z")
    parts = [path(skirt, skirt_fill, stroke=darker(main, 0.3), stroke_width=2.5)]
    parts += skirt_shading(doc, skirt, main, quad_points((38, HEM_Y), (CX, HEM_Y + 26), (462, HEM_Y), 12)[1:-1], crease=0.16)
    # satin gleams in long soft bands down the full skirt
    parts.append(sheen(P("M", 262, 600, "C", 282, 720, 310, 860, 330, 1000), 16, 0.07))
    # three tiers of soft ruffles
    for tier, (y, hw) in enumerate(((720, 128), (860, 176), (990, 206))):
        pts = []
        n = 6 + tier * 2
        step = 2 * hw / n
        d = [P("M", CX - hw, y)]
        for k in range(n):
            d.append(P("q", step / 2, 22, step, 0))
        parts.append(path(" ".join(d), "none", stroke=second, stroke_width=4, opacity=0.7,
                          stroke_linecap="round"))
        for k in range(n):
            pts.append((CX - hw + step * (k + 0.5), y + 12))
        parts.append(dots_along(pts, 3.5, trim))
    for k, (x, y) in enumerate(buti_grid(600, 960, 70, 190, 6, 48, 30)):
        if k % 2 == 0:
            parts.append(sparkle(x, y, 7, WHITE if index != 1 else GOLD_LIGHT, opacity=0.85))
        else:
            parts.append(circle(x, y, 2.5, trim))
    parts.extend(blouse(doc, main, trim, accent, 500, 3))
    # puffed sleeve caps and a sash bow at the waist
    for sx in (150, 350):
        parts.append(path(P("M", sx - 24, 430, "Q", sx, 392, sx + 24, 430, "Q", sx, 448, sx - 24, 430, "Z"),
                          second, opacity=0.8))
        parts.append(sheen(P("M", sx - 14, 420, "Q", sx - 2, 406, sx + 10, 412), 3, 0.4))
    parts.append(path(P("M", 190, 546, "L", 310, 546, "L", 312, 572, "L", 188, 572, "Z"), second))
    parts.append(path(P("M", 190, 546, "L", 310, 546, "L", 312, 572, "L", 188, 572, "Z"), volume(doc, second)))
    bow = gold_or(doc, trim)
    parts.append(path(P("M", CX, 560, "C", 220, 530, 200, 540, 206, 566, "C", 212, 590, 236, 574, CX, 560, "Z"), bow))
    parts.append(path(P("M", CX, 560, "C", 280, 530, 300, 540, 294, 566, "C", 288, 590, 264, 574, CX, 560, "Z"), bow))
    parts.append(sheen(P("M", 214, 552, "Q", 222, 542, 234, 546), 2.5, 0.5))
    parts.append(path(P("M", 244, 566, "L", 230, 640, "L", 242, 634, "L", 250, 570, "Z"), trim))
    parts.append(path(P("M", 256, 566, "L", 270, 640, "L", 258, 634, "L", 250, 570, "Z"), trim))
    parts.append(circle(CX, 561, 8, accent, stroke=GOLD, stroke_width=2))
    return parts


OUTFITS = {"lehenga": lehenga, "saree": saree, "gown": gown}
