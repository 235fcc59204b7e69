"""Line-and-shape icons for the round buttons, drawn in a 100 x 100 box so any button
size can scale them. Colours are passed in so one icon serves light and dark buttons."""

import math

from motifs import lantern, star
from svg import P, circle, ellipse, g, path, polygon, rect, stroke_path


def icon_star(c, a):
    return [star(50, 52, 40, c, stroke=a, stroke_width=3)]


def icon_shield(c, a):
    return [path(P("M", 50, 10, "L", 84, 22, "C", 84, 56, 72, 78, 50, 90, "C", 28, 78, 16, 56, 16, 22, "Z"), c),
            stroke_path(P("M", 34, 50, "L", 46, 62, "L", 68, 38), a, 8)]


def icon_grid(c, a):
    return [rect(16 + 38 * (k % 2), 16 + 38 * (k // 2), 30, 30, c, rx=8) for k in range(4)]


def icon_gift(c, a):
    return [rect(18, 44, 64, 42, c, rx=6), rect(12, 30, 76, 18, c, rx=5),
            rect(45, 30, 10, 56, a),
            path(P("M", 50, 30, "C", 30, 8, 18, 22, 30, 30, "Z"), c),
            path(P("M", 50, 30, "C", 70, 8, 82, 22, 70, 30, "Z"), c)]


def icon_lantern(c, a):
    return [lantern(50, 10, 80, c, a, a)]


def icon_home(c, a):
    return [path(P("M", 50, 14, "L", 88, 48, "L", 78, 48, "L", 78, 86, "L", 22, 86, "L", 22, 48, "L", 12, 48, "Z"), c),
            rect(42, 60, 16, 26, a, rx=4)]


def icon_back(c, a):
    return [path(P("M", 16, 50, "L", 50, 18, "L", 50, 36, "L", 84, 36, "L", 84, 64, "L", 50, 64, "L", 50, 82, "Z"), c,
                 stroke=c, stroke_width=6, stroke_linejoin="round")]


def icon_close(c, a):
    return [stroke_path(P("M", 24, 24, "L", 76, 76, "M", 76, 24, "L", 24, 76), c, 16)]


def icon_settings(c, a):
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        ang = k * 360 / (teeth * 4) - 90
        r = 42 if (k % 4) in (0, 1) else 31
        pts.append((50 + r * math.cos(math.radians(ang)), 50 + r * math.sin(math.radians(ang))))
    return [polygon(pts, c, stroke=c, stroke_width=3, stroke_linejoin="round"), circle(50, 50, 14, a)]


def icon_pause(c, a):
    return [rect(24, 18, 18, 64, c, rx=6), rect(58, 18, 18, 64, c, rx=6)]


def icon_plus(c, a):
    return [stroke_path(P("M", 50, 16, "L", 50, 84, "M", 16, 50, "L", 84, 50), c, 18)]


def icon_eye(c, a):
    return [path(P("M", 8, 50, "C", 28, 18, 72, 18, 92, 50, "C", 72, 82, 28, 82, 8, 50, "Z"), c),
            circle(50, 50, 18, a), circle(50, 50, 8, c), circle(44, 44, 4, a)]


def icon_check(c, a):
    return [stroke_path(P("M", 18, 52, "L", 40, 74, "L", 84, 28), c, 16)]


def icon_dress(c, a):
    return [path(P("M", 38, 10, "L", 62, 10, "L", 66, 36, "L", 58, 42, "L", 88, 90, "L", 12, 90, "L", 42, 42,
                   "L", 34, 36, "Z"), c, stroke=c, stroke_width=4, stroke_linejoin="round"),
            rect(36, 40, 28, 6, a, rx=3)]


def icon_brush(c, a):
    return [g(rect(44, 8, 12, 48, c, rx=5), rect(42, 52, 16, 10, a, rx=2),
              path(P("M", 40, 62, "L", 60, 62, "C", 62, 80, 56, 92, 50, 94, "C", 44, 92, 38, 80, 40, 62, "Z"), c),
              transform="rotate(35 50 50)")]


def icon_video(c, a):
    return [rect(10, 24, 80, 52, c, rx=12), polygon([(42, 36), (42, 64), (66, 50)], a)]


def icon_play(c, a):
    return [path(P("M", 30, 16, "L", 84, 50, "L", 30, 84, "Z"), c, stroke=c, stroke_width=8, stroke_linejoin="round")]


def icon_lock(c, a):
    return [stroke_path(P("M", 32, 46, "L", 32, 32, "A", 18, 18, 0, 0, 1, 68, 32, "L", 68, 46), c, 10),
            rect(20, 44, 60, 46, c, rx=10), circle(50, 62, 7, a), rect(47, 64, 6, 14, a, rx=3)]


def icon_music(c, a):
    return [ellipse(32, 76, 14, 11, c), ellipse(72, 68, 14, 11, c),
            rect(42, 18, 8, 58, c), rect(82, 12, 8, 56, c),
            polygon([(42, 18), (90, 8), (90, 24), (42, 34)], c)]


def icon_sound(c, a):
    return [polygon([(12, 38), (32, 38), (56, 16), (56, 84), (32, 62), (12, 62)], c),
            stroke_path(P("M", 68, 34, "Q", 80, 50, 68, 66), c, 7),
            stroke_path(P("M", 78, 22, "Q", 98, 50, 78, 78), c, 7)]


def icon_vibrate(c, a):
    return [rect(32, 14, 36, 72, c, rx=8), rect(38, 22, 24, 50, a, rx=3),
            stroke_path(P("M", 20, 30, "L", 14, 40, "L", 20, 50, "L", 14, 60, "L", 20, 70), c, 5),
            stroke_path(P("M", 80, 30, "L", 86, 40, "L", 80, 50, "L", 86, 60, "L", 80, 70), c, 5)]
