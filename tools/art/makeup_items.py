"""Makeup-mode sprites: for every makeup item a thumbnail (the touch on a soft round tile)
and a worn sprite on the model canvas sharing its stem, one icon per makeup category, the
makeup slot's selection marker, and the four faces of the judging countdown."""

import items
import makeup
import model
from catalog import MAKEUP_CATEGORIES, makeup_worn, stem
from motifs import diya, dot_ring, sparkle
from palette import (BROW_COLOURS, GOLD, GOLD_DARK, GOLD_LIGHT, HAIR_COLOURS, HAIR_SHINE, LENS_DEFAULT,
                     LIP_DEFAULT, MAROON, SHADOW, WHITE)
from svg import P, Doc, circle, ellipse, g, path

# Model-canvas rectangle (x, y, w, h) that each makeup category's preview frames.
VIEW = {"blush": (112, 84, 276, 312), "eyeliner": (158, 214, 92, 92), "kajal": (158, 220, 92, 92),
        "lipstick": (212, 296, 76, 48), "bindi": (140, 160, 220, 130)}


def compact(colour):
    """A round powder compact seen from above: gold case, pan in the shade, a puff."""
    return [circle(90, 94, 62, SHADOW, opacity=0.3), circle(90, 90, 62, GOLD, stroke=GOLD_DARK, stroke_width=3),
            circle(90, 90, 50, colour, stroke=GOLD_LIGHT, stroke_width=3),
            ellipse(76, 76, 20, 10, WHITE, opacity=0.35, transform="rotate(-30 76 76)"),
            dot_ring(90, 90, 56, 18, 1.6, GOLD_LIGHT)]


def first_eye(parts):
    """The elements of the viewer's left eye only: the makeup layers draw that eye first."""
    return parts[:len(parts) // 2]


def preview(doc, name, index):
    """(elements, view) showing one makeup item, used by its thumbnail and the category icon."""
    t = model.tone(items.PATCH_TONE)
    if name == "blush":
        parts = model.head(t, doc=doc) + model.eyes() + makeup.lens(doc, LENS_DEFAULT) + model.eye_lines()
        parts += makeup.eyebrow(doc, colour=BROW_COLOURS[0]) + makeup.lips(doc, LIP_DEFAULT)
        parts += makeup.blush(doc, index) + model.default_hair(HAIR_COLOURS[0], HAIR_SHINE[0])
        return parts, VIEW[name]
    if name in ("eyeliner", "kajal"):
        eye = model.eyes()[:2] + model.iris(LENS_DEFAULT, 0, doc) + model.eye_lines()[:4]
        return items.face_patch(VIEW[name], 0.5) + eye + first_eye(makeup_worn(doc, name, index)), VIEW[name]
    if name == "lipstick":
        return items.face_patch(VIEW[name]) + makeup.lipstick(doc, index), VIEW[name]
    # the dot art arches over the brows
    eyes = model.eyes() + makeup.lens(doc, LENS_DEFAULT) + model.eye_lines()
    return (items.face_patch(VIEW[name], 0.5) + eyes + makeup.eyebrow(doc, colour=BROW_COLOURS[0]) +
            makeup.dot_art(doc, index)), VIEW[name]


def thumb(name, index):
    def make():
        d = Doc(items.THUMB, items.THUMB)
        d.add(items.thumb_tile(d))
        if name == "foundation":
            d.add(compact(makeup.FOUNDATION_TONES[index]))
        else:
            parts, view = preview(d, name, index)
            d.add(items.fit(parts, view, items.THUMB_BOX, items.THUMB))
        return d
    return make


def worn_sprite(name, index):
    def make():
        d = Doc(model.CANVAS_W, model.CANVAS_H)
        d.add(makeup_worn(d, name, index))
        return d
    return make


def icon(name):
    def make():
        d = Doc(items.ICON, items.ICON)
        if name == "foundation":
            d.add(g(*compact(makeup.FOUNDATION_TONES[2]), transform="translate(-4 -4) scale(0.6)"))
        else:
            parts, view = preview(d, name, 0 if name != "bindi" else 3)
            d.add(items.fit(parts, view, items.ICON_BOX, items.ICON))
        return d
    return make


def marker():
    """Ring laid over the chosen makeup slot; its centre stays clear for the thumbnail."""
    d = Doc(120, 120)
    d.add(circle(60, 60, 55, "none", stroke=GOLD_LIGHT, stroke_width=6),
          circle(60, 60, 55, "none", stroke=MAROON, stroke_width=2, stroke_dasharray="3 6"))
    for x, y in ((60, 5), (115, 60), (60, 115), (5, 60)):
        d.add(sparkle(x, y, 8, WHITE))
    return d


def countdown(lit):
    """The countdown's face: three lamps along the top of the dial, `lit` of them burning (the
    digit is a label drawn below them). The last face, no lamp left, bursts into a golden star:
    the judging starts."""
    def make():
        d = Doc(260, 260)
        if lit == 0:
            d.add(circle(130, 130, 96, GOLD_LIGHT, opacity=0.35))
            d.add(sparkle(130, 130, 92, GOLD_LIGHT), sparkle(130, 130, 48, WHITE, opacity=0.9))
            return d
        for k, (x, y) in enumerate(((72, 84), (130, 62), (188, 84))):
            d.add(ellipse(x, y + 16, 24, 5, SHADOW, opacity=0.3))
            if k < lit:
                d.add(circle(x, y - 8, 22, GOLD_LIGHT, opacity=0.45), diya(x, y + 8, 52))
            else:
                # a spent lamp: the bowl alone, darker
                d.add(g(path(P("M", -20, 0, "Q", 0, 22, 20, 0, "Q", 0, 6, -20, 0, "Z"), GOLD_DARK),
                        transform=f"translate({x} {y + 8}) scale(1.3)"))
        return d
    return make


def heart():
    d = Doc(64, 64)
    shape = P("M", 32, 56, "C", 8, 40, 2, 26, 10, 16, "C", 18, 6, 30, 10, 32, 20,
              "C", 34, 10, 46, 6, 54, 16, "C", 62, 26, 56, 40, 32, 56, "Z")
    d.add(path(shape, "#E86A92", stroke=WHITE, stroke_width=3), ellipse(20, 22, 6, 4, WHITE, opacity=0.5))
    return d


def sections():
    thumbs, worn, icons = [], [], []
    for number, name, prefix, count in MAKEUP_CATEGORIES:
        icons.append((f"makeup/ui/makeup_icon_{name}.svg", icon(name), f"icon of makeup category {number} ({name})"))
        for i in range(count):
            s = stem(prefix, i)
            thumbs.append((f"makeup/thumbs/{s}.svg", thumb(name, i), f"makeup {number} item {i} thumbnail"))
            worn.append((f"makeup/worn/{s}.svg", worn_sprite(name, i), f"makeup {number} item {i} worn (model canvas)"))
    kit = [("makeup/ui/makeup_marker.svg", marker, "selection marker over the chosen makeup slot (shown at 1.6x)"),
           ("ui/heart.svg", heart, "heart beside a guest's comment")]
    kit += [(f"ui/countdown/{n}.svg", countdown(n), f"judging countdown face \"{n}\": {n} lamps lit" if n else
             "judging countdown face \"0\": the count is over") for n in (3, 2, 1, 0)]
    return [("Makeup icons and kit", icons + kit), ("Makeup thumbnails", thumbs), ("Makeup worn", worn)]
