"""The lookbook's own sprites: the main menu's button into it (a photo album), the frame of a
look's card in the gallery and the delete button."""

from motifs import dot_ring
from palette import BLUSH, DEEP_RED, GOLD, GOLD_DARK, GOLD_LIGHT, IVORY, MAROON, ROSE, SHADOW, WHITE
from svg import Doc, P, circle, path, rect, stroke_path
from ui import round_button


def icon_album(c, a):
    """Two photos leaning on each other, a heart on the front one (100 x 100 box)."""
    return [rect(14, 20, 52, 62, a, rx=6, stroke=c, stroke_width=5, transform="rotate(-10 40 51)"),
            rect(34, 18, 54, 64, c, rx=6),
            rect(40, 24, 42, 40, a, rx=3),
            path(P("M", 61, 58, "C", 50, 49, 46, 42, 53, 37, "C", 57, 34, 61, 37, 61, 40,
                   "C", 61, 37, 65, 34, 69, 37, "C", 76, 42, 72, 49, 61, 58, "Z"), c)]


def icon_bin(c, a):
    return [rect(26, 30, 48, 8, c, rx=3), rect(42, 20, 16, 10, c, rx=3),
            path(P("M", 30, 42, "L", 70, 42, "L", 66, 84, "L", 34, 84, "Z"), c),
            stroke_path(P("M", 43, 50, "L", 43, 76, "M", 57, 50, "L", 57, 76), a, 5)]


def btn_lookbook():
    return round_button(icon_album, (ROSE, DEEP_RED), IVORY, DEEP_RED)


def btn_delete():
    return round_button(icon_bin, (DEEP_RED, MAROON), IVORY, DEEP_RED, 130)


def card_frame():
    """A look's card in the gallery grid, 320 x 620: the picture sits in the window at
    (16, 16, 288 x 512), the date and result lines below it."""
    w, h = 320, 620
    d = Doc(w, h)
    fill = d.linear([(0, IVORY), (1, BLUSH)])
    d.add(rect(6, 12, w - 12, h - 14, SHADOW, rx=26, opacity=0.3),
          rect(4, 4, w - 8, h - 12, GOLD, rx=26, stroke=GOLD_DARK, stroke_width=2),
          rect(10, 10, w - 20, h - 24, fill, rx=20),
          rect(14, 14, 292, 516, MAROON, rx=8),
          dot_ring(w / 2, 580, 10, 8, 1.6, GOLD_LIGHT),
          circle(w / 2, 580, 4, GOLD))
    return d


def sheet():
    """Behind a look shown full size: an ivory sheet in a gold frame, 1000 x 1700."""
    w, h = 1000, 1700
    d = Doc(w, h)
    d.add(rect(8, 16, w - 16, h - 20, SHADOW, rx=40, opacity=0.35),
          rect(4, 4, w - 8, h - 16, GOLD, rx=40, stroke=GOLD_DARK, stroke_width=3),
          rect(16, 16, w - 32, h - 40, IVORY, rx=30),
          rect(30, 30, w - 60, h - 68, "none", rx=24, stroke=ROSE, stroke_width=3,
               stroke_dasharray="3 9"),
          circle(w / 2, h - 46, 6, WHITE))
    return d


SPRITES = [
    ("ui/lookbook/btn_lookbook.svg", btn_lookbook, "main menu button into the lookbook (photo album)"),
    ("ui/lookbook/btn_delete.svg", btn_delete, "delete the look shown full size (bin)"),
    ("ui/lookbook/card_frame.svg", card_frame,
     "a look's gallery card; picture window at (16, 16, 288 x 512), text lines below"),
    ("ui/lookbook/sheet.svg", sheet, "behind a look shown full size"),
]
