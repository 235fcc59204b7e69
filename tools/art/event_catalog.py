"""The three decoration events' catalogue: for each event its categories in game order, with
the stem of every item, its price (0 free, 2 unlocked by a rewarded ad, any other value a
coin price) and the drawing that makes it. The scene generator builds scenes 6, 7 and 8 from
this table, so categories, items and prices live in one place."""

import event_cake
import event_mehndi
import event_stage

# Suggested prices of six items: two free, ad and coin locks mixed.
PRICES = {
    "a": [0, 0, 2, 60, 120, 2],
    "b": [0, 2, 0, 80, 2, 150],
    "c": [0, 0, 50, 2, 100, 200],
    "free": [0] * 6,
}


class Category:
    def __init__(self, name, draw, canvas, prices, purpose):
        self.name, self.draw, self.canvas, self.prices, self.purpose = name, draw, canvas, prices, purpose

    def stem(self, event, index):
        return f"{event}_{self.name}_{index + 1:02d}"

    @property
    def count(self):
        return len(self.prices)


def _mehndi_layer(fn):
    return lambda doc, i: fn(i)


MEHNDI_CANVAS = (event_mehndi.CANVAS_W, event_mehndi.CANVAS_H)
CAKE_CANVAS = (event_cake.CANVAS_W, event_cake.CANVAS_H)
STAGE_CANVAS = (event_stage.CANVAS_W, event_stage.CANVAS_H)

# Category 0 of each event is the ground the subject stands before; the start-up grows it in.
EVENTS = {
    "mehndi": [
        Category("cloth", event_mehndi.backdrop, (event_mehndi.BACKDROP,) * 2, PRICES["a"], "round cloth behind the hands"),
        Category("hands", _mehndi_layer(event_mehndi.hands), MEHNDI_CANVAS, PRICES["free"], "the bride's hands, six skin tones"),
        Category("pattern", _mehndi_layer(event_mehndi.pattern), MEHNDI_CANVAS, PRICES["b"], "henna design"),
        Category("bangles", _mehndi_layer(event_mehndi.bangles), MEHNDI_CANVAS, PRICES["c"], "bangle sets on both wrists"),
        Category("rings", _mehndi_layer(event_mehndi.rings), MEHNDI_CANVAS, PRICES["a"], "rings and hand chains"),
        Category("nails", _mehndi_layer(event_mehndi.nails), MEHNDI_CANVAS, PRICES["b"], "nail colour"),
    ],
    "cake": [
        Category("halo", event_cake.halo, (event_cake.HALO,) * 2, PRICES["a"], "medallion behind the cake (twice: outer and inner ring)"),
        Category("tier", event_cake.tier, CAKE_CANVAS, PRICES["b"], "cake tier (shown as lower and upper tier)"),
        Category("icing", event_cake.icing, CAKE_CANVAS, PRICES["c"], "icing over a tier's top edge"),
        Category("flowers", event_cake.flowers, CAKE_CANVAS, PRICES["a"], "flower cascade on a tier"),
        Category("topper", event_cake.topper, (event_cake.TOPPER,) * 2, PRICES["b"], "topper on the upper tier (one layer)"),
        Category("stand", event_cake.stand, CAKE_CANVAS, PRICES["c"], "board under each tier"),
    ],
    "stage": [
        Category("backdrop", event_stage.backdrop, (event_stage.BACKDROP_W, event_stage.BACKDROP_H), PRICES["a"],
                 "wall behind the stage"),
        Category("carpet", event_stage.carpet, STAGE_CANVAS, PRICES["free"][:2] + [2, 60, 0, 120], "runner and rangoli"),
        Category("mandap", event_stage.mandap, STAGE_CANVAS, PRICES["b"], "mandap posts and canopy"),
        Category("seating", event_stage.seating, STAGE_CANVAS, PRICES["c"], "the couple's seat"),
        Category("flowers", event_stage.flowers, STAGE_CANVAS, PRICES["a"], "garlands and flower pots"),
        Category("lights", event_stage.lights, STAGE_CANVAS, PRICES["b"], "lights"),
    ],
}


def thumb_path(event, stem):
    return f"sprites/events/{event}/thumbs/{stem}.svg"


def worn_path(event, stem):
    return f"sprites/events/{event}/worn/{stem}.svg"


def icon_path(event, category):
    return f"sprites/events/{event}/ui/cat_icon_{event}_{category.name}.svg"
