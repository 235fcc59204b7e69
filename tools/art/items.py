"""Dress-up item sprites: for every category item a thumbnail (the item on a soft round
tile) and a worn sprite on the model canvas sharing its stem, the extra layers that follow
category 0 and 15, the model's base pieces and one icon per category."""

import backgrounds

import makeup
import model
from catalog import CATEGORIES, base_layer, stem, worn
from palette import BLUSH, GOLD, IVORY, LENS_COLOURS, LENS_DEFAULT, LIP_DEFAULT, ROSE
from svg import Doc, circle, g, translate, tscale

THUMB = 180
THUMB_BOX = 140
ICON = 100
ICON_BOX = 92

# Model-canvas rectangle (x, y, w, h) that each category's preview frames.
VIEW = {
    "skin": (112, 84, 276, 312), "lehenga": (50, 372, 400, 690), "saree": (110, 372, 280, 690),
    "gown": (34, 372, 432, 690), "jewellery": (184, 356, 132, 190), "dupatta": (88, 44, 324, 940),
    "earrings": (124, 272, 50, 76), "maangtikka": (214, 94, 72, 110), "nosering": (214, 252, 104, 84),
    "bangles": (164, 548, 76, 76), "mehndi": (140, 530, 220, 150), "footwear": (190, 1020, 120, 56),
    "bouquet": (172, 490, 156, 262), "eyeshadow": (158, 200, 96, 96), "lens": (160, 214, 90, 90),
    "eyebrow": (156, 184, 100, 100), "lips": (208, 292, 84, 54), "bindi": (222, 176, 56, 56),
}
HAIR_VIEW = [(100, 24, 300, 300), (110, 60, 290, 640), (96, 70, 308, 480), (70, 60, 300, 300),
             (110, 16, 290, 300), (80, 80, 340, 400)]
# content box overrides where the drawing reaches into the corners of its frame
BOX = {"mehndi": 0.8, "dupatta": 0.86}
PATCH_TONE = 1  # skin tone used behind previews that need a face or a hand


def fit(parts, view, box, size):
    """Scale and centre a model-canvas rectangle into a box in the middle of the sprite."""
    x, y, w, h = view
    s = box / max(w, h)
    tx = size / 2 - (x + w / 2) * s
    ty = size / 2 - (y + h / 2) * s
    return g(*parts, transform=f"{translate(tx, ty)} {tscale(s)}")


def face_patch(view, scale_pad=0.46):
    """A round patch of skin behind a close-up of a face feature, kept inside the tile."""
    x, y, w, h = view
    t = model.tone(PATCH_TONE)
    return [circle(x + w / 2, y + h / 2, max(w, h) * scale_pad, t["skin"])]


def one_eye(doc, name, index):
    """The viewer's left eye only: a second eye would poke out of the round tile."""
    lens_colour = LENS_COLOURS[index] if name == "lens" else LENS_DEFAULT
    parts = model.eyes()[:2] + model.iris(lens_colour, 0, doc) + model.eye_lines()[:4]
    if name == "eyeshadow":
        parts += makeup.eyeshadow_side(index, 0)
    parts += makeup.eyebrow(doc, index)[:1] if name == "eyebrow" else []
    return parts


def preview(doc, name, index):
    """(elements, view) showing one item, used by its thumbnail and the category icon."""
    t = model.tone(PATCH_TONE)
    if name == "skin":
        ts = model.tone(index)
        parts = model.head(ts, doc=doc) + base_layer(doc, "eyes") + makeup.lens(doc, LENS_DEFAULT) + base_layer(doc, "eye_lines")
        parts += base_layer(doc, "eyebrow_default") + makeup.lips(doc, LIP_DEFAULT) + base_layer(doc, "default_hair")
        return parts, VIEW["skin"]
    if name == "hair":
        return model.head(t, with_neck=False, doc=doc) + worn(doc, "hair", index), HAIR_VIEW[index]
    view = VIEW[name]
    if name in ("eyeshadow", "lens", "eyebrow"):
        return face_patch(view, 0.5) + one_eye(doc, name, index), view
    if name == "nosering":
        return face_patch(view, 0.5) + [model.nose(t)] + makeup.lips(doc, LIP_DEFAULT) + worn(doc, name, index), view
    if name in ("lips", "bindi"):
        return face_patch(view) + worn(doc, name, index), view
    if name == "mehndi":
        return model.hands(t) + worn(doc, name, index), view
    if name == "dupatta":
        # the veil shown on the bride, so it reads as a veil and not as an arch
        sitter = model.body(t, doc) + base_layer(doc, "eyes") + makeup.lens(doc, LENS_DEFAULT) + base_layer(doc, "eye_lines")
        sitter += base_layer(doc, "eyebrow_default") + makeup.lips(doc, LIP_DEFAULT)
        return sitter + worn(doc, name, index) + model.hands(t) + base_layer(doc, "default_hair"), (60, 40, 380, 560)
    return worn(doc, name, index), view


def thumb_tile(doc):
    fill = doc.radial([(0, IVORY), (0.75, BLUSH), (1, "#F0C4C4")])
    return [circle(90, 92, 86, ROSE, opacity=0.35), circle(90, 90, 86, fill),
            circle(90, 90, 80, "none", stroke=GOLD, stroke_width=2, stroke_dasharray="2 7")]


def thumb(name, index):
    def make():
        d = Doc(THUMB, THUMB)
        d.add(thumb_tile(d))
        if name == "backdrop":
            d.add(backdrop_mini(d, index))
        else:
            parts, view = preview(d, name, index)
            d.add(fit(parts, view, THUMB_BOX * BOX.get(name, 1.0), THUMB))
        return d
    return make


def backdrop_mini(doc, index):
    """The stage scaled into a rounded portrait card inside the tile."""
    s = 136 / backgrounds.H
    w = backgrounds.W * s
    return [g(*backgrounds.BACKDROPS[index](doc), transform=f"{translate(90 - w / 2, 22)} {tscale(s)}")]


def worn_sprite(name, index):
    def make():
        if name == "backdrop":
            d = Doc(backgrounds.W, backgrounds.H)
            d.add(backgrounds.BACKDROPS[index](d))
            return d
        d = Doc(model.CANVAS_W, model.CANVAS_H)
        d.add(worn(d, name, index))
        return d
    return make


def model_sprite(build):
    def make():
        d = Doc(model.CANVAS_W, model.CANVAS_H)
        d.add(build(d))
        return d
    return make


def icon(name):
    def make():
        d = Doc(ICON, ICON)
        if name == "backdrop":
            s = 92 / backgrounds.H
            d.add(g(*backgrounds.stage_marigold(d, small=True), transform=f"{translate(50 - backgrounds.W * s / 2, 4)} {tscale(s)}"))
        else:
            parts, view = preview(d, name, 0)
            d.add(fit(parts, view, ICON_BOX * BOX.get(name, 1.0), ICON))
        return d
    return make


def sections():
    base = [
        ("model/eyes.svg", model_sprite(lambda d: base_layer(d, "eyes")), "eye whites (model canvas, base layer)"),
        ("model/eye_lines.svg", model_sprite(lambda d: base_layer(d, "eye_lines")), "upper lid lines and lashes, above the lens"),
        ("model/default_hair.svg", model_sprite(lambda d: base_layer(d, "default_hair")), "`defaultHair`: the model's own hair"),
        ("model/lens_default.svg", model_sprite(lambda d: base_layer(d, "lens_default")), "default of category 17 (`Lens`)"),
        ("model/eyebrow_default.svg", model_sprite(lambda d: base_layer(d, "eyebrow_default")), "default of category 18 (`Eyebrow`)"),
        ("model/lips_default.svg", model_sprite(lambda d: base_layer(d, "lips_default")), "default of category 19 (`Lips`)"),
    ]
    extra = []
    for i in range(6):
        t = model.tone(i)
        extra.append((f"dressup/worn/hands_{i + 1:02d}.svg", model_sprite(lambda d, t=t: model.hands(t)),
                      f"hands and forearms in skin tone {i + 1} (`Item_Array1[0]`, follows category 0)"))
    for i in range(6):
        t = model.tone(i)
        extra.append((f"dressup/worn/eyelids_{i + 1:02d}.svg", model_sprite(lambda d, t=t: model.eyelids(t)),
                      f"closed eyelids in skin tone {i + 1} (`Item_Array2[0]`, shown while blinking)"))
    for i in range(6):
        extra.append((f"dressup/worn/eyeshadow_{i + 1:02d}_closed.svg",
                      model_sprite(lambda d, i=i: makeup.eyeshadow_closed(d, i)),
                      f"closed eyelids with eyeshadow {i + 1} (`closeEyeshdow[{i}]`)"))
    thumbs, worn_rows, icons = [], [], []
    for number, name, count in CATEGORIES:
        icons.append((f"dressup/ui/cat_icon_{name}.svg", icon(name), f"icon of category {number} ({name})"))
        for i in range(count):
            s = stem(name, i)
            thumbs.append((f"dressup/thumbs/{s}.svg", thumb(name, i), f"category {number} item {i} thumbnail"))
            where = "stage-sized backdrop" if name == "backdrop" else "model canvas"
            worn_rows.append((f"dressup/worn/{s}.svg", worn_sprite(name, i), f"category {number} item {i} worn ({where})"))
    return [("Model base layers (model canvas 500 x 1100)", base),
            ("Category icons", icons),
            ("Item thumbnails", thumbs),
            ("Worn items", worn_rows),
            ("Extra worn layers", extra)]



