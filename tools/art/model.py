"""The layered bride model. Every layer is drawn on the same canvas (CANVAS_W x CANVAS_H)
so the game can stack the sprites at one position. This module holds the shared
geometry (where the head, eyes, hands and hem are) and the base layers: body, hands,
eyelids, eyes, default hair. The item layers in outfits.py, adornments.py and makeup.py
draw against the same constants."""

import math

from palette import INK, SKIN_TONES, SLIP, SLIP_LINE, WHITE
from shading import cloth_fill, darker, hair_fill, lighter, mix
from svg import P, circle, ellipse, g, path, rotate, stroke_path

CANVAS_W, CANVAS_H = 500, 1100
CX = 250

# face and features
FACE = P("M", CX, 128, "C", 310, 128, 350, 170, 350, 240, "C", 350, 300, 302, 346, CX, 346,
         "C", 198, 346, 150, 300, 150, 240, "C", 150, 170, 190, 128, CX, 128, "Z")
EYE_Y = 258
EYES_X = (205, 295)          # centres of the viewer's left and right eye
BROW_Y = 214
LIPS_Y = 318
NOSE_Y = 292
BINDI = (CX, 200)
EARLOBES = ((149, 280), (351, 280))
NOSTRIL = (261, 294)   # the left nostril wing, where a nose ring pierces
PARTING = (CX, 140)

# body
WRISTS = ((214, 604), (286, 604))
ELBOWS = ((152, 542), (348, 542))
HANDS = ((236, 624), (264, 624))
FEET_Y = 1046
FEET_X = (222, 278)
WAIST_Y = 556
HEM_Y = 1032


def mirror(x):
    return 2 * CX - x


def torso_path(sleeve_y):
    """Blouse silhouette shared by the under-layer and every outfit so each outfit covers
    the under-layer exactly; only the sleeve length differs."""
    return P("M", 222, 380, "C", 230, 404, 270, 404, 278, 380,
             "L", 322, 386, "C", 345, 391, 356, 404, 358, 424,
             "L", 366, 452, "L", 366 + (sleeve_y - 452) * 0.06, sleeve_y, "L", 328, sleeve_y + 5,
             "L", 320, 446, "C", 313, 500, 305, 530, 307, WAIST_Y + 4,
             "L", 193, WAIST_Y + 4, "C", 195, 530, 187, 500, 180, 446,
             "L", 172, sleeve_y + 5, "L", 134 - (sleeve_y - 452) * 0.06, sleeve_y, "L", 134, 452,
             "L", 142, 424, "C", 144, 404, 155, 391, 178, 386, "Z")


def upper_arm(side):
    d = P("M", 142, 420, "C", 134, 460, 130, 505, 134, 540, "C", 138, 560, 168, 560, 172, 540,
          "C", 176, 505, 178, 470, 180, 440, "Z")
    if side == 0:
        return d
    return P("M", mirror(142), 420, "C", mirror(134), 460, mirror(130), 505, mirror(134), 540,
             "C", mirror(138), 560, mirror(168), 560, mirror(172), 540,
             "C", mirror(176), 505, mirror(178), 470, mirror(180), 440, "Z")


def tone(index):
    skin, shade, blush, lipline = SKIN_TONES[index]
    return {"skin": skin, "shade": shade, "blush": blush, "line": lipline}


def nose(t):
    return stroke_path(P("M", 246, NOSE_Y - 14, "Q", 241, NOSE_Y, 248, NOSE_Y + 4,
                         "Q", 256, NOSE_Y + 7, 262, NOSE_Y + 1), t["shade"], 3)


def head(t, with_neck=True, doc=None):
    """Ears, neck and face in one skin tone, with nose and cheek colour."""
    parts = []
    for (ex, ey), sgn in zip(EARLOBES, (-1, 1)):
        parts.append(ellipse(ex, ey - 20, 15, 26, t["skin"], stroke=t["shade"], stroke_width=2))
        parts.append(stroke_path(P("M", ex - 4 * sgn, ey - 34, "Q", ex + 4 * sgn, ey - 22, ex - 2 * sgn, ey - 8),
                                 t["shade"], 2.5))
    if with_neck:
        parts.append(path(P("M", 224, 318, "L", 276, 318, "L", 279, 392, "L", 221, 392, "Z"), t["skin"]))
        parts.append(path(P("M", 224, 330, "Q", CX, 366, 276, 330, "L", 276, 350, "Q", CX, 374, 224, 350, "Z"),
                          t["shade"], opacity=0.55))
    parts.append(path(FACE, t["skin"], stroke=t["shade"], stroke_width=2))
    parts.append(nose(t))
    if doc is not None:
        # soft round cheeks: the colour fades out to the edge
        glow = doc.shared(f"cheek{t['blush']}", lambda: doc.radial([(0, t["blush"], 0.75), (0.6, t["blush"], 0.45),
                                                                     (1, t["blush"], 0)]))
        parts.append(ellipse(188, 300, 30, 17, glow))
        parts.append(ellipse(312, 300, 30, 17, glow))
        # a little light on the brow and the chin, fading out softly
        light = doc.shared("facelight", lambda: doc.radial([(0, WHITE, 0.12), (0.5, WHITE, 0.06), (1, WHITE, 0)]))
        parts.append(ellipse(CX, 178, 60, 24, light))
        parts.append(ellipse(CX, 334, 22, 9, light))
    else:
        parts.append(ellipse(188, 300, 24, 13, t["blush"], opacity=0.5))
        parts.append(ellipse(312, 300, 24, 13, t["blush"], opacity=0.5))
    return parts


def body(t, doc=None):
    """The always-worn base: skin, a plain dove-grey slip that every outfit covers (a colour
    no outfit uses, so any outfit picked stands out from it), bare feet and the face."""
    parts = []
    # shoulders and upper arms in skin; the blouse covers most of them
    parts.append(path(P("M", 220, 376, "L", 280, 376, "L", 330, 384, "C", 352, 390, 360, 410, 358, 430,
                        "L", 142, 430, "C", 140, 410, 148, 390, 170, 384, "Z"), t["skin"]))
    for side in (0, 1):
        parts.append(path(upper_arm(side), t["skin"], stroke=t["shade"], stroke_width=2))
        # the inner side of the upper arm in shade, away from the light
        x = (lambda v: v) if side == 0 else mirror
        parts.append(stroke_path(P("M", x(172), 452, "C", x(170), 490, x(168), 520, x(164), 546), t["shade"], 7,
                                 opacity=0.35))
    # ankles and bare feet below the hem
    for fx in FEET_X:
        parts.append(path(P("M", fx - 12, 1010, "L", fx + 12, 1010, "L", fx + 13, FEET_Y, "L", fx - 13, FEET_Y, "Z"),
                          t["skin"]))
        parts.append(ellipse(fx + (4 if fx > CX else -4), FEET_Y + 4, 21, 12, t["skin"], stroke=t["shade"],
                             stroke_width=2))
    # slip: plain top with short sleeves and a straight ankle-length skirt
    skirt = P("M", 196, WAIST_Y, "L", 304, WAIST_Y, "L", 350, HEM_Y, "Q", CX, HEM_Y + 10, 150, HEM_Y, "Z")
    fill = cloth_fill(doc, SLIP, 0.14, 0.3) if doc is not None else SLIP
    parts.append(path(skirt, fill, stroke=SLIP_LINE, stroke_width=2))
    for x0, x1 in ((226, 206), (250, 250), (274, 294)):
        parts.append(stroke_path(P("M", x0, WAIST_Y + 30, "L", x1, HEM_Y - 20), SLIP_LINE, 2.5, opacity=0.45))
    parts.append(path(torso_path(452), fill, stroke=SLIP_LINE, stroke_width=2))
    parts.append(stroke_path(P("M", 224, 382, "C", 232, 404, 268, 404, 276, 382), SLIP_LINE, 3))
    parts.extend(head(t, doc=doc))
    return parts


def forearm_d(side):
    (ex, ey), (wx, wy) = ELBOWS[side], WRISTS[side]
    return P("M", ex, ey, "L", wx, wy)


def _unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy)
    return dx / ln, dy / ln


def hand_frame(side):
    """(wrist, along, across) of one hand: `along` runs from the elbow through the wrist, and
    `across` points to the thumb's side, up towards the other shoulder."""
    w = WRISTS[side]
    ux, uy = _unit(ELBOWS[side], w)
    # the thumb is on the upper edge of each hand as the hands meet in front of the waist
    nx, ny = (uy, -ux) if side == 0 else (-uy, ux)
    return w, (ux, uy), (nx, ny)


def hand_point(side, a, b):
    """Model-canvas point `a` along the hand from the wrist and `b` across it to the thumb side."""
    (wx, wy), (ux, uy), (nx, ny) = hand_frame(side)
    return wx + ux * a + nx * b, wy + uy * a + ny * b


# Each finger: (across the knuckles, length, width), little finger first. The fingers run on
# from the back of the hand, turning a little towards the hem; the front hand (the viewer's
# left) lies over the other one.
FINGERS = [(-13, 20, 8.6), (-4.5, 26, 9.6), (4, 28, 10), (12.5, 25, 9.6)]
KNUCKLES_AT = 28          # from the wrist to the knuckle line
FINGER_TURN = 16          # degrees the fingers turn down from the line of the forearm
THUMB = ((6, 17), (30, 21), 10)
HAND_HALF_W = 19


def _turned(side, deg):
    (ux, uy) = hand_frame(side)[1]
    a = math.radians(deg if side == 0 else -deg)
    return ux * math.cos(a) - uy * math.sin(a), ux * math.sin(a) + uy * math.cos(a)


def finger_segments(side):
    """(base, bend, tip, width) of each finger of one hand on the model canvas."""
    fx, fy = _turned(side, FINGER_TURN)
    out = []
    for b, ln, w in FINGERS:
        bx, by = hand_point(side, KNUCKLES_AT - 5, b)
        bend = (bx + fx * ln * 0.55, by + fy * ln * 0.55)
        gx, gy = _turned(side, FINGER_TURN + 14)
        tip = (bend[0] + gx * ln * 0.5, bend[1] + gy * ln * 0.5)
        out.append(((bx, by), bend, tip, w))
    return out


def hand_back(side):
    """Outline of the back of one hand from the wrist to the knuckles."""
    p = lambda a, b: hand_point(side, a, b)
    h = HAND_HALF_W
    pts = [p(-4, -h + 3), p(10, -h - 1), p(KNUCKLES_AT, -h), p(KNUCKLES_AT + 4, -h * 0.4), p(KNUCKLES_AT + 4, h * 0.4),
           p(KNUCKLES_AT, h), p(10, h + 1), p(-4, h - 3)]
    d = ["M", (pts[-1][0] + pts[0][0]) / 2, (pts[-1][1] + pts[0][1]) / 2]
    # round every corner: quadratic joins through the midpoints
    for k, c in enumerate(pts):
        nxt = pts[(k + 1) % len(pts)]
        d += ["Q", c[0], c[1], (c[0] + nxt[0]) / 2, (c[1] + nxt[1]) / 2]
    d.append("Z")
    return P(*d)


def finger_d(seg):
    (bx, by), (mx, my), (tx, ty), _ = seg
    return P("M", bx, by, "Q", mx, my, tx, ty)


def thumb_d(side):
    (a0, b0), (a1, b1), _ = THUMB
    s, m, e = hand_point(side, a0, b0), hand_point(side, (a0 + a1) / 2, b1 + 2), hand_point(side, a1, b1 - 2)
    return P("M", s[0], s[1], "Q", m[0], m[1], e[0], e[1])


def one_hand(t, side, outline=True):
    """The back of one hand with four fingers, the thumb along its upper edge, and pale nails
    on the finger tips."""
    skin, shade = t["skin"], t["shade"]
    nail = mix(skin, WHITE, 0.5)
    parts = []
    # the thumb tucks in under the other hand's edge, so it goes first
    if outline:
        parts.append(stroke_path(thumb_d(side), shade, THUMB[2] + 2.6))
    parts.append(stroke_path(thumb_d(side), skin, THUMB[2]))
    parts.append(path(hand_back(side), skin, stroke=shade if outline else None, stroke_width=2.2 if outline else None))
    segs = finger_segments(side)
    # little finger at the back, each outlined over the one before so they read one by one
    for seg in segs:
        if outline:
            parts.append(stroke_path(finger_d(seg), shade, seg[3] + 2.6))
        parts.append(stroke_path(finger_d(seg), skin, seg[3]))
        (bx, by), (mx, my), (tx, ty), w = seg
        ux, uy = _unit((mx, my), (tx, ty))
        nx_, ny_ = tx - ux * 3.4, ty - uy * 3.4
        parts.append(ellipse(nx_, ny_, w * 0.26, w * 0.34, nail, opacity=0.95,
                             transform=rotate(math.degrees(math.atan2(uy, ux)) - 90, nx_, ny_)))
        # the middle joint, a soft crease
        jx, jy = mx, my
        parts.append(stroke_path(P("M", jx - uy * w * 0.25, jy + ux * w * 0.25, "L", jx + uy * w * 0.25, jy - ux * w * 0.25),
                                 shade, 1.2, opacity=0.6))
    # knuckle bumps and a little light on the back of the hand
    for seg in segs:
        (bx, by) = seg[0]
        parts.append(circle(bx, by, 1.3, shade, opacity=0.45))
    c = hand_point(side, 12, 5)
    ang = math.degrees(math.atan2(hand_frame(side)[1][1], hand_frame(side)[1][0]))
    parts.append(ellipse(c[0], c[1], 10, 5, WHITE, opacity=0.18, transform=rotate(ang, c[0], c[1])))
    return parts


def _near_segment(p, a, b, r):
    ax, ay = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay) / (ax * ax + ay * ay)))
    return math.hypot(p[0] - a[0] - ax * t, p[1] - a[1] - ay * t) <= r


def front_hand_covers(x, y):
    """Whether the front hand (the viewer's left) hides point (x, y) of the hand behind it,
    so decorations of the back hand stay off the front one."""
    (wx, wy), (ux, uy), (nx, ny) = hand_frame(0)
    a = (x - wx) * ux + (y - wy) * uy
    b = (x - wx) * nx + (y - wy) * ny
    if -6 <= a <= KNUCKLES_AT + 6 and abs(b) <= HAND_HALF_W + 4 or a <= 0 and abs(b) <= 22:
        return True
    th = thumb_d(0)
    for base, bend, tip, w in finger_segments(0):
        if _near_segment((x, y), base, bend, w / 2 + 2.5) or _near_segment((x, y), bend, tip, w / 2 + 2.5):
            return True
    (a0, b0), (a1, b1), tw = THUMB
    return _near_segment((x, y), hand_point(0, a0, b0), hand_point(0, a1, b1), tw / 2 + 2.5)


def hand_centre(side):
    """Middle of the back of one hand: where a mehndi medallion sits."""
    return hand_point(side, 15, 0)


def hands(t, outline=True):
    """Forearms and hands clasped at the waist, drawn in front of the outfit: the viewer's
    right hand behind, the left resting over it."""
    parts = []
    for side in (0, 1):
        if outline:
            parts.append(stroke_path(forearm_d(side), t["shade"], 40))
        parts.append(stroke_path(forearm_d(side), t["skin"], 36))
        # shade along the underside of the forearm, away from the light
        (ex, ey), (wx, wy) = ELBOWS[side], WRISTS[side]
        _, _, (nx, ny) = hand_frame(side)
        parts.append(stroke_path(P("M", ex - nx * 11, ey - ny * 11, "L", wx - nx * 11, wy - ny * 11),
                                 t["shade"], 8, opacity=0.3))
    parts += one_hand(t, 1, outline)
    parts += one_hand(t, 0, outline)
    return parts


def eye_shapes(side):
    """Almond of one eye: (outline, upper lid curve, outer corner). Side 0 is the viewer's left;
    d points from the outer corner towards the nose."""
    cx = EYES_X[side]
    d = 1 if side == 0 else -1
    o = (cx - 34 * d, EYE_Y - 3)
    i = (cx + 31 * d, EYE_Y + 2)
    up = P("M", o[0], o[1], "C", o[0] + 10 * d, EYE_Y - 30, i[0] - 14 * d, EYE_Y - 30, i[0], i[1])
    full = up + " " + P("C", i[0] - 14 * d, EYE_Y + 24, o[0] + 10 * d, EYE_Y + 24, o[0], o[1], "Z")
    return full, up, o


def eyes():
    """Eye whites, lid lines and lashes (the iris is the lens layer)."""
    parts = []
    for side in (0, 1):
        full, up, o = eye_shapes(side)
        parts.append(path(full, WHITE, stroke="#E9D9D2", stroke_width=1.5))
        parts.append(stroke_path(full.replace(" Z", ""), INK, 2, opacity=0.35))
    return parts


def _lash(bx, by, d, k):
    """One lash: a tapered curl sweeping out from the lid towards the temple."""
    ln = 11 - 2 * k
    tip = (bx - d * (ln + 1), by - (7 + 2 * k))
    ctrl = (bx - d * 2, by - (6 + 2 * k))
    w = 2.4
    return path(P("M", bx + d * w, by, "Q", ctrl[0] + d * w * 0.5, ctrl[1] + 1, tip[0], tip[1],
                  "Q", ctrl[0] - d * w * 0.6, ctrl[1] + 3, bx - d * w, by + 1, "Z"), INK)


def eye_lines():
    """Upper lid line and lashes, drawn above the lens so the iris sits under the lid; a faint
    crease above the lid rounds the eye."""
    parts = []
    for side in (0, 1):
        full, up, o = eye_shapes(side)
        d = 1 if side == 0 else -1
        cx = EYES_X[side]
        crease = P("M", o[0] + 8 * d, EYE_Y - 18, "Q", cx - 2 * d, EYE_Y - 38, cx + 24 * d, EYE_Y - 24)
        parts.append(g(stroke_path(crease, INK, 2, opacity=0.12), stroke_path(up, INK, 5)))
        # three lashes flicking outward from the outer third of the lid
        for k in range(3):
            bx, by = o[0] + d * (3 + 7 * k), o[1] - 3 - 6 * k
            parts.append(_lash(bx, by, d, k))
    return parts


def iris(colour, side, doc=None):
    """The iris in the lens colour: deep under the upper lid, clearer towards the bottom where
    light comes through, a dark pupil and two catch-lights."""
    cx = EYES_X[side] + (2 if side == 0 else -2)
    fill = colour
    if doc is not None:
        fill = doc.shared(f"iris{colour}", lambda: doc.linear([(0, darker(colour, 0.45)), (0.45, colour),
                                                               (1, lighter(colour, 0.35))], 0, 0, 0, 1))
    return [circle(cx, EYE_Y, 17, fill),
            circle(cx, EYE_Y, 12, "none", stroke=INK, stroke_width=2, opacity=0.35),
            circle(cx, EYE_Y, 7.5, INK),
            circle(cx - 6, EYE_Y - 6, 5, WHITE),
            circle(cx + 6, EYE_Y + 6, 2.2, WHITE, opacity=0.8)]


def closed_lid(side, fill, lash=INK, crease=None):
    """A closed eye: the lid fills the whole almond and a little above; a downward lash curve."""
    cx = EYES_X[side]
    sgn = 1 if side == 0 else -1
    o = (cx - 35 * sgn, EYE_Y - 3)
    i = (cx + 32 * sgn, EYE_Y + 2)
    # the lid reaches past the outer corner and above the lashes of the open eye so none peek out
    start = (o[0] - 12 * sgn, o[1] - 8)
    lid = P("M", start[0], start[1], "C", o[0] + 2 * sgn, EYE_Y - 46, i[0] - 12 * sgn, EYE_Y - 42, i[0] + 2 * sgn, i[1],
            "C", i[0] - 12 * sgn, EYE_Y + 27, o[0] + 8 * sgn, EYE_Y + 27, start[0], start[1], "Z")
    lash_d = P("M", o[0], o[1] + 2, "C", o[0] + 14 * sgn, EYE_Y + 16, i[0] - 14 * sgn, EYE_Y + 16, i[0], i[1] + 2)
    parts = [path(lid, fill)]
    if crease:
        parts.append(stroke_path(P("M", o[0] + 6 * sgn, EYE_Y - 6, "Q", cx, EYE_Y - 18, i[0] - 6 * sgn, EYE_Y - 4),
                                 crease, 2, opacity=0.6))
    parts.append(stroke_path(lash_d, lash, 4.5))
    for k in range(4):
        tx = o[0] + sgn * (10 + 12 * k)
        ty = EYE_Y + 10 + (3 if k in (1, 2) else 0)
        parts.append(stroke_path(P("M", tx, ty, "l", -3 * sgn, 8), lash, 2.5))
    return parts


def eyelids(t):
    parts = []
    for side in (0, 1):
        parts.extend(closed_lid(side, t["skin"], crease=t["shade"]))
    return parts


# hair: every style starts from the same cap so the veil and the face stay consistent
HAIR_CAP = P("M", 146, 292, "C", 126, 240, 128, 150, 180, 114, "C", 205, 98, 230, 94, CX, 94,
             "C", 270, 94, 295, 98, 320, 114, "C", 372, 150, 374, 240, 354, 292,
             "L", 342, 268, "C", 346, 225, 340, 190, 315, 165, "C", 295, 148, 270, 142, CX, 140,
             "C", 230, 142, 205, 148, 185, 165, "C", 160, 190, 154, 225, 158, 268, "Z")


def hair_cap(colour, shine, doc=None):
    """The crown of every hair style: glossy where the light catches it, strands combed from
    the centre parting."""
    fill = hair_fill(doc, colour, shine) if doc is not None else colour
    return [path(HAIR_CAP, fill, stroke=darker(colour, 0.3), stroke_width=2),
            stroke_path(P("M", CX, 100, "L", CX, 140), darker(colour, 0.3), 3, opacity=0.8),
            stroke_path(P("M", 236, 104, "C", 196, 112, 160, 150, 150, 230), shine, 4, opacity=0.7),
            stroke_path(P("M", 264, 104, "C", 304, 112, 340, 150, 350, 230), shine, 4, opacity=0.7),
            stroke_path(P("M", 226, 122, "C", 196, 134, 176, 162, 168, 200), shine, 2.5, opacity=0.5),
            stroke_path(P("M", 274, 122, "C", 304, 134, 324, 162, 332, 200), shine, 2.5, opacity=0.5),
            # the gloss: a soft bright band over each side of the crown
            stroke_path(P("M", 226, 104, "C", 200, 110, 180, 124, 168, 142), WHITE, 7, opacity=0.16),
            stroke_path(P("M", 274, 104, "C", 300, 110, 320, 124, 332, 142), WHITE, 7, opacity=0.16),
            stroke_path(P("M", 222, 106, "C", 204, 112, 190, 122, 180, 134), WHITE, 2.5, opacity=0.3),
            stroke_path(P("M", 278, 106, "C", 296, 112, 310, 122, 320, 134), WHITE, 2.5, opacity=0.3)]


def default_hair(colour, shine, doc=None):
    """The model's own hair: the cap with short locks behind the ears."""
    locks = []
    for sgn in (-1, 1):
        x = lambda v: CX + sgn * (CX - v)
        locks.append(path(P("M", x(130), 250, "C", x(122), 300, x(128), 340, x(150), 356,
                            "C", x(172), 358, x(168), 320, x(160), 286, "Z"), colour, stroke=darker(colour, 0.3),
                          stroke_width=2))
        locks.append(stroke_path(P("M", x(138), 270, "C", x(134), 300, x(138), 330, x(150), 346), shine, 2.5, opacity=0.6))
    return locks + hair_cap(colour, shine, doc)


def under_shadow():
    """Soft shade painted on the model's canvas under the feet (used by the composed art)."""
    return ellipse(CX, FEET_Y + 16, 120, 14, INK, opacity=0.12)

