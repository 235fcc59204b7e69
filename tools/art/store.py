"""The coin store of the dress-up scene: its panel, the row every offer sits on, and the
pictures of the offers (piles of coins, a purse for a video)."""

import icons
from motifs import mandala, sparkle
from palette import BLUSH, EMERALD, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, MAROON, ROSE, SHADOW, WHITE
from svg import Doc, circle, ellipse, g, path, P, rect, translate, tscale
from ui import coin_face, framed_panel


def store_row():
    w, h = 820, 150
    d = Doc(w, h)
    fill = d.linear([(0, IVORY), (1, BLUSH)])
    d.add(rect(6, 12, w - 12, h - 16, SHADOW, rx=36, opacity=0.25),
          rect(6, 6, w - 12, h - 16, fill, rx=36, stroke=GOLD, stroke_width=4),
          rect(22, 18, w - 44, h - 40, "none", rx=26, stroke=ROSE, stroke_width=2, stroke_dasharray="2 9"),
          circle(90, 70, 58, WHITE, opacity=0.7),
          circle(90, 70, 58, "none", stroke=GOLD_LIGHT, stroke_width=3))
    return d


# Where the coins of each pile sit, (x, y, radius) on a 140 x 140 picture, back to front.
PILES = {
    "coins_small": [(50, 88, 26), (86, 92, 26), (68, 66, 26)],
    "coins_medium": [(34, 96, 24), (70, 100, 24), (106, 96, 24), (52, 74, 24), (88, 74, 24),
                     (70, 50, 24)],
    "coins_large": [(26, 102, 22), (58, 106, 22), (90, 106, 22), (120, 102, 22), (42, 82, 22),
                    (74, 84, 22), (106, 82, 22), (58, 60, 22), (90, 60, 22), (74, 38, 22)],
}


def coin_pile(name):
    def make():
        d = Doc(140, 140)
        d.add(ellipse(70, 124, 60, 10, SHADOW, opacity=0.25))
        for x, y, r in PILES[name]:
            d.add(coin_face(x, y, r))
        d.add(sparkle(118, 30, 12, WHITE), sparkle(24, 44, 8, GOLD_LIGHT))
        return d
    return make


def coin_purse():
    """A maroon potli purse of coins with the video mark: a pack paid by watching a video."""
    d = Doc(140, 140)
    body = d.linear([(0, "#A4243B"), (1, MAROON)])
    d.add(ellipse(70, 126, 52, 9, SHADOW, opacity=0.25),
          path(P("M", 40, 52, "Q", 14, 118, 70, 122, "Q", 126, 118, 100, 52, "Z"), body, stroke=GOLD, stroke_width=4),
          path(P("M", 44, 52, "Q", 70, 40, 96, 52, "L", 104, 38, "Q", 70, 26, 36, 38, "Z"), GOLD, stroke=GOLD_DARK,
               stroke_width=2),
          mandala(70, 88, 20, ROSE, GOLD_LIGHT),
          coin_face(50, 30, 14), coin_face(84, 26, 14))
    d.add(circle(112, 108, 24, EMERALD, stroke=GOLD_LIGHT, stroke_width=3),
          g(*icons.icon_video(WHITE, EMERALD), transform=f"{translate(94, 90)} {tscale(0.36)}"))
    return d


def video_coins():
    """The store's own video offer: a coin with the video mark."""
    d = Doc(140, 140)
    d.add(ellipse(70, 124, 50, 9, SHADOW, opacity=0.25))
    d.add(coin_face(62, 70, 46))
    d.add(circle(106, 104, 26, EMERALD, stroke=GOLD_LIGHT, stroke_width=3),
          g(*icons.icon_video(WHITE, EMERALD), transform=f"{translate(86, 84)} {tscale(0.4)}"))
    return d


SPRITES = [
    ("dressup/ui/store_panel.svg", lambda: framed_panel(920, 1240), "coin store panel"),
    ("dressup/ui/store_row.svg", store_row,
     "one offer of the coin store: picture in the round socket (centre 90,70), caption and number right of it, button on the right"),
    ("dressup/ui/coins_small.svg", coin_pile("coins_small"), "coin store: small pack of coins"),
    ("dressup/ui/coins_medium.svg", coin_pile("coins_medium"), "coin store: medium pack of coins"),
    ("dressup/ui/coins_large.svg", coin_pile("coins_large"), "coin store: large pack of coins"),
    ("dressup/ui/coins_purse.svg", coin_purse, "coin store: pack of coins for watching a video"),
    ("dressup/ui/coins_video.svg", video_coins, "coin store: 100 coins for watching a video"),
]
