"""Composed illustrations: the full bride for the splash and loading screens, the four
opponent portraits and the challenge and event cards. All reuse the model layers."""

from catalog import compose
from model import CANVAS_H, CANVAS_W
from motifs import diya, dots_along, five_petal, lotus, mandala, marigold, paisley, rose, sparkle, toran
from palette import (BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, MAROON, MEHNDI, PLUM, ROSE, SHADOW,
                     TEAL, WHITE)
from svg import Doc, P, circle, ellipse, g, path, rect, translate, tscale
from ui import card_frame

SPLASH_LOOK = {"skin": 1, "lehenga": 0, "dupatta": 0, "jewellery": 0, "earrings": 0, "maangtikka": 0,
               "nosering": 0, "bangles": 0, "mehndi": 0, "footwear": 0, "hair": 0, "eyeshadow": 0,
               "lips": 0, "bindi": 0, "eyebrow": 0}

OPPONENT_LOOKS = [
    {"skin": 3, "lehenga": 3, "jewellery": 1, "earrings": 1, "maangtikka": 1, "hair": 3, "lips": 3, "bindi": 1, "eyeshadow": 4},
    {"skin": 0, "saree": 0, "jewellery": 2, "earrings": 2, "maangtikka": 2, "hair": 4, "lips": 1, "bindi": 2, "eyeshadow": 1, "lens": 1},
    {"skin": 5, "gown": 2, "jewellery": 4, "earrings": 4, "maangtikka": 3, "hair": 0, "lips": 0, "bindi": 5, "eyeshadow": 2, "nosering": 1},
    {"skin": 2, "lehenga": 5, "jewellery": 3, "earrings": 5, "maangtikka": 4, "hair": 5, "lips": 5, "bindi": 3, "eyeshadow": 3, "lens": 4},
]


def bride_full():
    d = Doc(600, 1320, CANVAS_W, CANVAS_H)
    d.add(ellipse(250, 1066, 150, 16, SHADOW, opacity=0.18))
    d.add(compose(d, SPLASH_LOOK))
    return d


def arch_window(w, h, top, inset=0):
    """Pointed arch with straight sides down to the bottom edge of the sprite."""
    x0, x1 = 20 + inset, w - 20 - inset
    spring = 150 + inset * 0.5
    return P("M", x0, h, "L", x0, spring, "C", x0, 70, w / 2 - 60, top + 20 + inset, w / 2, top + inset,
             "C", w / 2 + 60, top + 20 + inset, x1, 70, x1, spring, "L", x1, h, "Z")


def portrait(sitter, light, dark):
    """Head-and-shoulders portrait in an arched window. `sitter(doc)` gives the figure, drawn on
    the model canvas; the sprite's own bottom edge cuts it and the gold frame band covers its edges."""
    size = 360
    d = Doc(size, size)
    bg = d.radial([(0, light), (1, dark)], 0.5, 0.45, 0.7)
    d.add(path(arch_window(size, size, 4), GOLD), path(arch_window(size, size, 4, 14), bg),
          mandala(180, 190, 150, WHITE, GOLD_LIGHT, opacity=0.25))
    d.add(g(*sitter(d), transform=f"{translate(180 - 250 * 0.85, -4)} {tscale(0.85)}"))
    band = arch_window(size, size, 4) + " " + arch_window(size, size, 4, 14)
    d.add(path(band, GOLD, fill_rule="evenodd", stroke=GOLD_DARK, stroke_width=2),
          rect(0, size - 26, size, 26, GOLD, stroke=GOLD_DARK, stroke_width=2),
          dots_along([(30 + 30 * k, size - 13) for k in range(11)], 4, DEEP_RED))
    return d


def opponent(index):
    return portrait(lambda d: compose(d, OPPONENT_LOOKS[index]), [BLUSH, "#F8DCCB", "#E3D6F0", "#D6ECF2"][index],
                    [ROSE, "#F29A6A", PLUM, TEAL][index])


def card_wedding():
    w, h = 880, 560
    d = Doc(w, h)
    d.add(card_frame(d, w, h, "#F8DCCB", "#F3B7BE"))
    d.add(mandala(440, 300, 260, WHITE, GOLD_LIGHT, opacity=0.35))
    # mandap: four pillars, a domed canopy and a sacred fire in the middle
    d.add(path(P("M", 200, 150, "Q", 440, 20, 680, 150, "L", 660, 170, "Q", 440, 60, 220, 170, "Z"), DEEP_RED,
               stroke=GOLD, stroke_width=5))
    for x in (230, 650):
        d.add(rect(x - 16, 160, 32, 300, GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=2), marigold(x, 160, 26, "#F29A2E", GOLD))
        d.add(dots_along([(x, 200 + 40 * k) for k in range(7)], 6, DEEP_RED))
    d.add(toran(240, 640, 180, [GOLD_LIGHT, "#F29A2E", ROSE], EMERALD))
    d.add(rect(170, 460, 540, 40, GOLD, rx=12), rect(190, 452, 500, 16, IVORY, rx=8))
    d.add(path(P("M", 400, 440, "L", 480, 440, "L", 470, 400, "L", 410, 400, "Z"), MAROON))
    d.add(path(P("M", 440, 398, "C", 410, 370, 430, 330, 440, 310, "C", 452, 336, 470, 370, 440, 398, "Z"), "#F29A2E"),
          path(P("M", 440, 396, "C", 428, 380, 436, 356, 440, 346, "C", 446, 360, 452, 380, 440, 396, "Z"), GOLD_LIGHT))
    for x in (300, 580):
        d.add(diya(x, 440, 50))
    for x, y in ((110, 120), (770, 110), (90, 420), (800, 440)):
        d.add(sparkle(x, y, 16, GOLD_LIGHT))
    return d


def card_bridal():
    w, h = 880, 560
    d = Doc(w, h)
    d.add(card_frame(d, w, h, "#F3C9C4", DEEP_RED))
    d.add(mandala(620, 280, 240, GOLD_LIGHT, WHITE, opacity=0.3))
    # the bride's upper half on the right, the lower card edge hides the rest
    d.add(g(*compose(d, OPPONENT_LOOKS[3] | {"dupatta": 3, "hair": 0}),
            transform=f"{translate(620 - 250 * 0.8, 40)} {tscale(0.8)}"))
    # gold footer down to the sprite's bottom edge: it hides the rest of the figure
    d.add(path(P("M", 6, 492, "L", w - 6, 492, "L", w - 6, 520, "Q", w - 6, h, w - 46, h, "L", 46, h,
                 "Q", 6, h, 6, 520, "Z"), GOLD, stroke=GOLD_DARK, stroke_width=2),
          dots_along([(60 + 76 * k, 522) for k in range(11)], 6, DEEP_RED))
    d.add(lotus(170, 330, 120, ROSE, GOLD_LIGHT), lotus(250, 390, 80, BLUSH, GOLD_LIGHT))
    for x, y, r in ((120, 140, 20), (300, 110, 12), (220, 220, 14), (420, 160, 10)):
        d.add(sparkle(x, y, r, GOLD_LIGHT))
    return d


def event_card(kind):
    w, h = 300, 360
    d = Doc(w, h)
    top, bottom = {"mehndi": ("#FBE3C8", "#F2C14E"), "cake": (BLUSH, ROSE), "stage": ("#E3D6F0", PLUM)}[kind]
    d.add(card_frame(d, w, h, top, bottom))
    d.add(mandala(150, 160, 120, WHITE, GOLD_LIGHT, opacity=0.3))
    if kind == "mehndi":
        hand = P("M", 110, 320, "L", 110, 200, "C", 110, 186, 124, 186, 124, 200, "L", 124, 120, "C", 124, 104, 142, 104, 142, 120,
                 "L", 142, 100, "C", 142, 84, 160, 84, 160, 100, "L", 160, 112, "C", 160, 98, 178, 98, 178, 112,
                 "L", 178, 136, "C", 178, 122, 194, 122, 194, 136, "L", 194, 240, "C", 194, 290, 180, 300, 180, 320, "Z")
        d.add(path(hand, "#EDC09A", stroke="#D6A077", stroke_width=3))
        d.add(g(circle(0, 0, 22, "none", stroke=MEHNDI, stroke_width=3), five_petal(0, 0, 14, MEHNDI, BLUSH),
                transform=translate(152, 220)))
        d.add(dots_along([(133, 126), (151, 108), (169, 118), (186, 142)], 4, MEHNDI))
        d.add(paisley(130, 280, 26, MEHNDI, BLUSH), paisley(174, 282, 22, MEHNDI, BLUSH, angle=30))
    elif kind == "cake":
        for k, (wd, ht, c) in enumerate(((200, 70, IVORY), (150, 60, BLUSH), (100, 50, IVORY))):
            y = 300 - 70 * k - ht
            d.add(rect(150 - wd / 2, y, wd, ht, c, rx=12, stroke=GOLD, stroke_width=3))
            d.add(dots_along([(150 - wd / 2 + 14 + j * (wd - 28) / 6, y + 10) for j in range(7)], 4, GOLD_LIGHT))
            d.add(rose(150 + wd / 2 - 16, y + ht - 12, 12, DEEP_RED, MAROON))
        d.add(five_petal(150, 84, 16, ROSE, GOLD_LIGHT), rect(60, 300, 180, 14, GOLD, rx=7))
    else:
        d.add(path(P("M", 60, 300, "L", 60, 160, "Q", 150, 40, 240, 160, "L", 240, 300), "none", stroke=GOLD, stroke_width=14))
        for k in range(9):
            t = k / 8
            x = 60 + 180 * t
            y = 160 - 110 * (1 - (2 * t - 1) ** 2) if 0 < k < 8 else 160
            d.add(marigold(x, y, 14, ["#F29A2E", ROSE, GOLD_LIGHT][k % 3], GOLD))
        d.add(rect(40, 296, 220, 24, GOLD, rx=8), rect(110, 230, 80, 66, DEEP_RED, rx=10, stroke=GOLD_LIGHT, stroke_width=3))
        d.add(lotus(150, 226, 40, ROSE, GOLD_LIGHT))
    for x, y in ((50, 60), (250, 70)):
        d.add(sparkle(x, y, 12, WHITE))
    return d


SPRITES = [
    ("characters/bride_full.svg", bride_full, "composed bride for splash and loading (the model canvas at 1.2x)"),
    ("cards/card_wedding.svg", card_wedding, "wedding challenge card (mandap); title drawn on top as text"),
    ("cards/card_bridal.svg", card_bridal, "bridal challenge card (bride); title drawn on top as text"),
    ("cards/card_mehndi.svg", lambda: event_card("mehndi"), "mehndi event card"),
    ("cards/card_cake.svg", lambda: event_card("cake"), "wedding-cake event card"),
    ("cards/card_stage.svg", lambda: event_card("stage"), "stage-decoration event card"),
] + [(f"characters/opponent_{k + 1}.svg", (lambda k=k: opponent(k)), f"opponent {k + 1} portrait for the versus screen")
     for k in range(4)]

