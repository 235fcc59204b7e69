"""Round buttons of the editing aids: undo and redo (curved arrows), the random look (a die
showing five) and the main menu's quit (an open door), drawn like the rest of the UI kit."""

from palette import DEEP_RED, EMERALD, GOLD_LIGHT, IVORY, MAROON, PLUM, ROYAL, WHITE
from svg import P, circle, path, polygon, rect, stroke_path
from ui import round_button


def icon_undo(c, a):
    # A hook turning back to the left, its head pointing left.
    return [stroke_path(P("M", 30, 44, "L", 62, 44, "C", 80, 44, 86, 58, 86, 66, "C", 86, 78, 76, 86, 62, 86,
                          "L", 44, 86), c, 11),
            polygon([(12, 44), (36, 24), (36, 64)], c, stroke=c, stroke_width=4, stroke_linejoin="round")]


def icon_redo(c, a):
    return [stroke_path(P("M", 70, 44, "L", 38, 44, "C", 20, 44, 14, 58, 14, 66, "C", 14, 78, 24, 86, 38, 86,
                          "L", 56, 86), c, 11),
            polygon([(88, 44), (64, 24), (64, 64)], c, stroke=c, stroke_width=4, stroke_linejoin="round")]


def icon_dice(c, a):
    pips = [(32, 32), (68, 32), (50, 50), (32, 68), (68, 68)]
    return [rect(12, 12, 76, 76, c, rx=16, stroke=a, stroke_width=3)] + [circle(x, y, 8, a) for x, y in pips]


def icon_door(c, a):
    return [rect(20, 12, 52, 80, c, rx=4),
            polygon([(20, 12), (52, 22), (52, 96), (20, 92)], a),
            circle(44, 56, 4, c),
            stroke_path(P("M", 64, 52, "L", 90, 52, "M", 80, 42, "L", 90, 52, "L", 80, 62), c, 7)]


BUTTONS = {
    "btn_undo": (icon_undo, (ROYAL, "#1E3770"), WHITE, ROYAL, "take back the last change to the look (arrow back)"),
    "btn_redo": (icon_redo, (ROYAL, "#1E3770"), WHITE, ROYAL, "bring back the change undone last (arrow on)"),
    "btn_dice": (icon_dice, (EMERALD, "#145A42"), IVORY, DEEP_RED, "a random complete look (die)"),
    "btn_quit": (icon_door, (PLUM, "#4C1F4F"), GOLD_LIGHT, MAROON, "leave the game (open door)"),
}

SPRITES = [(f"ui/{name}.svg", (lambda i=icon, f=fills, k=ink, a=accent: round_button(i, f, k, a)),
            f"round button: {purpose}")
           for name, (icon, fills, ink, accent, purpose) in BUTTONS.items()]
