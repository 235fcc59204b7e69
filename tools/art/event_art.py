"""Sprites of the three decoration events: for every item of event_catalog a thumbnail (the
item on a soft round tile, over the bare subject where the item is only a decoration) and the
sprite the subject wears, sharing one stem; an icon per category; the bare subjects' fixed
parts and the three scene backgrounds."""

import backgrounds
import event_cake
import event_mehndi
import event_stage
from event_catalog import EVENTS
from items import ICON, ICON_BOX, THUMB, THUMB_BOX, fit, thumb_tile
from motifs import dots_along, line_points, mandala, marigold, scallop_row, sparkle, toran
from palette import BLUSH, DEEP_RED, EMERALD, GOLD, GOLD_LIGHT, IVORY, MAROON, PLUM, ROSE, ROYAL, SHADOW, WHITE
from svg import Doc, circle, rect

W, H = backgrounds.W, backgrounds.H

# Canvas rectangle (x, y, w, h) each category's thumbnail frames, and whether the bare
# subject is drawn beneath the item (True), over it ("under": the item is beneath) or not.
VIEWS = {
    ("mehndi", "cloth"): ((0, 0, 620, 620), False),
    ("mehndi", "hands"): ((10, 120, 440, 580), False),
    ("mehndi", "pattern"): ((10, 120, 440, 580), True),
    ("mehndi", "bangles"): ((10, 120, 440, 580), True),
    ("mehndi", "rings"): ((10, 120, 440, 580), True),
    ("mehndi", "nails"): ((10, 120, 440, 580), True),
    ("cake", "halo"): ((0, 0, 600, 600), False),
    ("cake", "tier"): ((40, 30, 380, 300), False),
    ("cake", "icing"): ((40, 30, 380, 300), True),
    ("cake", "flowers"): ((40, 30, 380, 300), True),
    ("cake", "topper"): ((0, 0, 240, 240), False),
    ("cake", "stand"): ((0, 40, 460, 320), "under"),
    ("stage", "backdrop"): ((0, 0, 600, 820), False),
    ("stage", "carpet"): ((0, 260, 520, 440), True),
    ("stage", "mandap"): ((0, 0, 520, 700), True),
    ("stage", "seating"): ((0, 200, 520, 500), True),
    ("stage", "flowers"): ((0, 0, 520, 700), True),
    ("stage", "lights"): ((0, 0, 520, 700), True),
}


def bare_subject(doc, event):
    """What an item of `event` sits on in its thumbnail."""
    if event == "mehndi":
        return event_mehndi.hands(1)
    if event == "cake":
        return event_cake.tier(doc, 0)
    return event_stage.platform()


def preview(doc, event, category, index):
    view, with_subject = VIEWS[(event, category.name)]
    item = category.draw(doc, index)
    if with_subject == "under":
        return item + bare_subject(doc, event), view
    return (bare_subject(doc, event) if with_subject else []) + item, view


def thumb(event, category, index):
    def make():
        d = Doc(THUMB, THUMB)
        d.add(thumb_tile(d))
        parts, view = preview(d, event, category, index)
        d.add(fit(parts, view, THUMB_BOX, THUMB))
        return d
    return make


def worn(category, index):
    def make():
        w, h = category.canvas
        d = Doc(w, h)
        d.add(category.draw(d, index))
        return d
    return make


def icon(event, category):
    def make():
        d = Doc(ICON, ICON)
        parts, view = preview(d, event, category, 0)
        d.add(fit(parts, view, ICON_BOX, ICON))
        return d
    return make


def stage_platform():
    d = Doc(event_stage.CANVAS_W, event_stage.CANVAS_H)
    d.add(event_stage.platform())
    return d


def bg_mehndi():
    d = Doc(W, H)
    wall = d.linear([(0, "#F6D6C8"), (1, BLUSH)])
    d.add(rect(0, 0, W, H, wall), mandala(W / 2, 960, 560, WHITE, GOLD_LIGHT, opacity=0.25))
    d.add(toran(0, W, 200, [GOLD_LIGHT, "#F28C28"], EMERALD))
    d.add(backgrounds.petals_scatter(11, 40, (40, 300, W - 40, H - 300), [ROSE, GOLD_LIGHT, WHITE]))
    d.add(rect(0, H - 300, W, 300, MAROON, opacity=0.25))
    return d


def bg_cake():
    d = Doc(W, H)
    wall = d.linear([(0, IVORY), (1, "#F3D9CF")])
    d.add(rect(0, 0, W, H, wall), backgrounds.drapes(ROSE, GOLD))
    d.add(scallop_row(0, W, 0, 60, DEEP_RED), dots_along(line_points((0, 60), (W, 60), 18), 7, GOLD_LIGHT))
    for x in (160, 540, 920):
        d.add(sparkle(x, 320, 26, GOLD_LIGHT, opacity=0.8))
    # the cake table's cloth under the stand
    d.add(rect(80, 1350, W - 160, 600, WHITE, rx=30, stroke=GOLD, stroke_width=8),
          scallop_row(80, W - 80, 1350, 40, ROSE))
    return d


def bg_stage():
    d = Doc(W, H)
    sky = d.linear([(0, "#2A1238"), (0.6, PLUM), (1, MAROON)])
    d.add(rect(0, 0, W, H, sky))
    for k in range(28):
        x, y = (k * 389) % W, 180 + (k * 733) % 900
        d.add(sparkle(x, y, 6 + k % 4 * 3, GOLD_LIGHT if k % 3 else WHITE, opacity=0.7))
    for k in range(12):
        d.add(marigold(45 + k * 90, 1820, 40, ROSE if k % 2 else GOLD_LIGHT, GOLD))
    d.add(rect(0, 1500, W, 420, SHADOW, opacity=0.6), circle(W / 2, 1500, 420, ROYAL, opacity=0.15))
    return d


def sections():
    out = []
    for event, categories in EVENTS.items():
        thumbs, worn_rows, icons = [], [], []
        for number, category in enumerate(categories):
            icons.append((icon_rel(event, category), icon(event, category),
                          f"icon of {event} category {number} ({category.name})"))
            for i in range(category.count):
                stem = category.stem(event, i)
                thumbs.append((f"events/{event}/thumbs/{stem}.svg", thumb(event, category, i),
                               f"{event} category {number} item {i} thumbnail"))
                w, h = category.canvas
                worn_rows.append((f"events/{event}/worn/{stem}.svg", worn(category, i),
                                  f"{event} category {number} item {i}: {category.purpose} ({w} x {h} canvas)"))
        out.append((f"Event {event}: category icons", icons))
        out.append((f"Event {event}: item thumbnails", thumbs))
        out.append((f"Event {event}: worn items", worn_rows))
    out.append(("Event scenes", [
        ("events/bg_mehndi.svg", bg_mehndi, "mehndi scene background"),
        ("events/bg_cake.svg", bg_cake, "wedding-cake scene background; the cake table's cloth from y 1350"),
        ("events/bg_stage.svg", bg_stage, "stage-decoration scene background"),
        ("events/stage_platform.svg", stage_platform, "the bare stage under every stage layer (stage canvas)"),
    ]))
    return out


def icon_rel(event, category):
    return f"events/{event}/ui/cat_icon_{event}_{category.name}.svg"
