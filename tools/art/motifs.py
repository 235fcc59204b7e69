"""Small decorative motifs shared by the UI, the backgrounds and the garments:
paisley, lotus, marigold, mandala dot rings, sparkles and gold dot trims."""

import math

from palette import GOLD, GOLD_LIGHT, IVORY, WHITE
from svg import P, circle, ellipse, g, path, polar, polygon, rotate, star_points, translate, tscale


def paisley(x, y, size, fill, inner=None, angle=0):
    """A paisley drop, tip curling to the upper right, centred near (x, y)."""
    s = size / 40.0
    d = P("M", 0, 20, "C", -22, 20, -22, -8, -4, -14, "C", 8, -18, 18, -22, 16, -34,
          "C", 30, -18, 24, 20, 0, 20, "Z")
    parts = [path(d, fill)]
    if inner:
        parts.append(circle(-1, 4, 7, inner))
        parts.append(circle(-1, 4, 3, fill))
    return g(*parts, transform=f"{translate(x, y)} {rotate(angle)} {tscale(s)}")


def lotus(x, y, size, fill, centre=GOLD_LIGHT, opacity=None):
    """Five-petal lotus seen from the front, base at (x, y)."""
    s = size / 40.0
    petals = []
    for ang, ln in ((-60, 26), (-30, 32), (0, 38), (30, 32), (60, 26)):
        d = P("M", 0, 0, "C", -9, -ln * 0.4, -7, -ln * 0.85, 0, -ln, "C", 7, -ln * 0.85, 9, -ln * 0.4, 0, 0, "Z")
        petals.append(path(d, fill, transform=rotate(ang * 0.9)))
    petals.append(ellipse(0, -2, 8, 4, centre))
    return g(*petals, transform=f"{translate(x, y)} {tscale(s)}", opacity=opacity)


def marigold(x, y, r, fill, centre):
    """Round flower of layered petals."""
    parts = [path(disks([polar(0, 0, rr * 0.62, i * 360 / ring) for i in range(ring)], rr * 0.42), fill)
             for ring, rr in ((12, r), (9, r * 0.72))]
    parts.append(circle(0, 0, r * 0.35, centre))
    return g(*parts, transform=translate(x, y))


def five_petal(x, y, r, fill, centre):
    parts = []
    for i in range(5):
        px, py = polar(0, 0, r * 0.55, -90 + i * 72)
        parts.append(circle(px, py, r * 0.48, fill))
    parts.append(circle(0, 0, r * 0.32, centre))
    return g(*parts, transform=translate(x, y))


def rose(x, y, r, fill, dark):
    """Cartoon rose: a round head with two swirl strokes."""
    return g(circle(0, 0, r, fill),
             path(P("M", -r * 0.5, 0, "A", r * 0.5, r * 0.5, 0, 0, 1, r * 0.5, 0,
                    "A", r * 0.3, r * 0.3, 0, 0, 1, -r * 0.1, 0), "none", stroke=dark,
                  stroke_width=max(1, r * 0.14), stroke_linecap="round"),
             path(P("M", -r * 0.75, r * 0.2, "A", r * 0.78, r * 0.78, 0, 0, 0, r * 0.7, r * 0.35),
                  "none", stroke=dark, stroke_width=max(1, r * 0.12), stroke_linecap="round"),
             transform=translate(x, y))


def leaf(x, y, length, angle, fill):
    d = P("M", 0, 0, "C", length * 0.3, -length * 0.25, length * 0.7, -length * 0.25, length, 0,
          "C", length * 0.7, length * 0.25, length * 0.3, length * 0.25, 0, 0, "Z")
    return path(d, fill, transform=f"{translate(x, y)} {rotate(angle)}")


def disks(centres, r):
    """Path data for round dots of one size: many dots of one colour drawn as one shape, which
    the game rasterises far faster than as many circles."""
    return P(*[v for x, y in centres for v in ("M", x - r, y, "a", r, r, 0, 1, 0, 2 * r, 0, "a", r, r, 0, 1, 0, -2 * r, 0)])


def dot_ring(cx, cy, r, n, dot, fill, opacity=None):
    return path(disks([polar(cx, cy, r, i * 360 / n) for i in range(n)], dot), fill, opacity=opacity)


def mandala(cx, cy, r, colour, accent=None, opacity=None):
    """Concentric rings of petals and dots: a rangoli-like medallion."""
    accent = accent or colour
    parts = [circle(cx, cy, r * 0.16, accent)]
    for i in range(8):
        ang = i * 45
        d = P("M", 0, 0, "C", -r * 0.1, -r * 0.18, -r * 0.08, -r * 0.36, 0, -r * 0.46,
              "C", r * 0.08, -r * 0.36, r * 0.1, -r * 0.18, 0, 0, "Z")
        parts.append(path(d, colour, transform=f"{translate(cx, cy)} {rotate(ang)}"))
    for i in range(16):
        ang = i * 22.5 + 11.25
        d = P("M", 0, -r * 0.5, "C", -r * 0.09, -r * 0.6, -r * 0.06, -r * 0.76, 0, -r * 0.82,
              "C", r * 0.06, -r * 0.76, r * 0.09, -r * 0.6, 0, -r * 0.5, "Z")
        parts.append(path(d, accent, transform=f"{translate(cx, cy)} {rotate(ang)}"))
    parts.append(dot_ring(cx, cy, r * 0.94, 32, r * 0.035, colour))
    return g(*parts, opacity=opacity)


def sparkle(x, y, r, fill, opacity=None):
    """Four-point twinkle star."""
    d = P("M", 0, -r, "C", r * 0.12, -r * 0.12, r * 0.12, -r * 0.12, r, 0,
          "C", r * 0.12, r * 0.12, r * 0.12, r * 0.12, 0, r,
          "C", -r * 0.12, r * 0.12, -r * 0.12, r * 0.12, -r, 0,
          "C", -r * 0.12, -r * 0.12, -r * 0.12, -r * 0.12, 0, -r, "Z")
    return path(d, fill, transform=translate(x, y), opacity=opacity)


def star(cx, cy, r, fill, **kw):
    return polygon(star_points(cx, cy, r, r * 0.45), fill, stroke_linejoin="round", **kw)


def dots_along(points, r, fill, opacity=None):
    return path(disks(points, r), fill, opacity=opacity)


def quad_points(p0, p1, p2, n, t0=0.0, t1=1.0):
    """n evenly spaced points on a quadratic curve between parameters t0 and t1."""
    out = []
    for i in range(n):
        t = t0 + (t1 - t0) * (i + 0.5) / n
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
        y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        out.append((x, y))
    return out


def line_points(a, b, n):
    return [(a[0] + (b[0] - a[0]) * (i + 0.5) / n, a[1] + (b[1] - a[1]) * (i + 0.5) / n) for i in range(n)]


def diya(x, y, size, body=GOLD, flame="#FF9F3A"):
    """Little oil lamp with a flame."""
    s = size / 40.0
    return g(path(P("M", -20, 0, "Q", 0, 22, 20, 0, "Q", 0, 6, -20, 0, "Z"), body),
             path(P("M", 0, -4, "C", -7, -12, -2, -22, 0, -28, "C", 2, -22, 7, -12, 0, -4, "Z"), flame),
             path(P("M", 0, -7, "C", -3, -12, -1, -17, 0, -20, "C", 1, -17, 3, -12, 0, -7, "Z"), GOLD_LIGHT),
             transform=f"{translate(x, y)} {tscale(s)}")


def lantern(x, y, size, body, trim=GOLD_LIGHT, glow=IVORY):
    """Hanging paper lantern, hook at (x, y)."""
    s = size / 60.0
    return g(path(P("M", 0, -10, "L", 0, 6), "none", stroke=trim, stroke_width=3),
             ellipse(0, 36, 26, 30, body),
             ellipse(0, 36, 14, 26, glow, opacity=0.35),
             path(P("M", -12, 6, "L", 12, 6, "L", 10, 12, "L", -10, 12, "Z"), trim),
             path(P("M", -10, 60, "L", 10, 60, "L", 12, 66, "L", -12, 66, "Z"), trim),
             path(P("M", 0, 66, "L", 0, 80), "none", stroke=trim, stroke_width=3, stroke_linecap="round"),
             circle(0, 82, 3, trim),
             transform=f"{translate(x, y)} {tscale(s)}")


def scallop_row(x0, x1, y, r, fill):
    """Half-circle bunting edge along a horizontal line."""
    n = max(1, int((x1 - x0) / (2 * r)))
    step = (x1 - x0) / n
    d = [P("M", x0, y)]
    for i in range(n):
        d.append(P("A", step / 2, r, 0, 0, 0, x0 + (i + 1) * step, y))
    d.append("Z")
    return path(" ".join(d), fill)


def toran(x0, x1, y, colours, leaf_fill):
    """Door garland: a rope of marigolds with hanging leaves."""
    parts = []
    n = int((x1 - x0) / 34)
    for i in range(n + 1):
        x = x0 + i * (x1 - x0) / n
        parts.append(marigold(x, y + 6 * math.sin(i * 0.9), 15, colours[i % len(colours)], GOLD))
        if i % 2 == 1:
            parts.append(leaf(x, y + 16, 34, 90, leaf_fill))
    return g(*parts)


def white_flower(x, y, r):
    return five_petal(x, y, r, WHITE, GOLD_LIGHT)
