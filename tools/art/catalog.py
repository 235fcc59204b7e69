"""The dress-up catalogue: the 20 categories in game order, how each item is drawn when
worn, the order the model layers stack in, and the suggested prices."""

import adornments
import hair
import makeup
import model
import outfits
from palette import BROW_COLOURS, HAIR_COLOURS, HAIR_SHINE, LENS_COLOURS, LENS_DEFAULT, LIP_DEFAULT

# (number, name, item count)
CATEGORIES = [
    (0, "skin", 6), (1, "lehenga", 6), (2, "saree", 6), (3, "gown", 6), (4, "hair", 6),
    (5, "jewellery", 6), (6, "dupatta", 6), (7, "earrings", 6), (8, "maangtikka", 6), (9, "nosering", 6),
    (10, "bangles", 6), (11, "mehndi", 6), (12, "footwear", 6), (13, "backdrop", 4), (14, "bouquet", 6),
    (15, "eyeshadow", 6), (16, "bindi", 6), (17, "lens", 6), (18, "eyebrow", 6), (19, "lips", 6),
]

# Suggested prices per item: 0 free, 2 unlocked by a rewarded ad, otherwise coins.
PRICE_PATTERNS = {
    6: [0, 0, 2, 100, 250, 500],
    4: [0, 2, 150, 300],
}
PRICE_OVERRIDES = {
    0: [0, 0, 0, 0, 0, 0],          # every skin tone is free: nobody pays for who they are
    1: [0, 2, 150, 250, 400, 500],
    2: [0, 2, 100, 200, 350, 500],
    3: [0, 2, 150, 300, 400, 500],
    4: [0, 0, 2, 50, 150, 300],
    5: [0, 2, 100, 200, 300, 500],
    15: [0, 0, 2, 50, 100, 150],
    16: [0, 0, 2, 50, 50, 100],
    17: [0, 2, 50, 100, 150, 200],
    18: [0, 0, 2, 50, 100, 150],
    19: [0, 2, 50, 100, 150, 200],
}


def prices(number, count):
    return PRICE_OVERRIDES.get(number, PRICE_PATTERNS[count])


def stem(name, index):
    return f"{name}_{index + 1:02d}"


# The makeup mode's categories in bar order: (number, designer's name, stem prefix, item count).
# Prices are coins only (0 free). Makeup item (c, i) shares its unlock record with dress-up
# item (c, i), as saved games expect.
MAKEUP_CATEGORIES = [
    (0, "foundation", "foundation", 6), (1, "blush", "blush", 6), (2, "eyeliner", "eyeliner", 6),
    (3, "kajal", "kajal", 6), (4, "lipstick", "lipstick", 6), (5, "bindi", "bridalbindi", 6),
]
MAKEUP_PRICES = {
    0: [0, 0, 40, 60, 80, 120],
    1: [0, 0, 30, 50, 80, 100],
    2: [0, 40, 0, 60, 90, 150],
    3: [0, 0, 30, 50, 70, 100],
    4: [0, 0, 50, 80, 120, 200],
    5: [0, 60, 0, 90, 120, 180],
}
# Where each makeup layer stacks among the model layers (numbers of LAYER_ORDER, 1-based).
MAKEUP_LAYERS = {"foundation": "between jewellery (8) and eyes (9)",
                 "blush": "between jewellery (8) and eyes (9), above foundation",
                 "kajal": "between lens (10) and eye_lines (11)",
                 "eyeliner": "with eyeshadow (12), drawn after it",
                 "lipstick": "between lips (15) and bindi (16)",
                 "bindi": "between bindi (16) and nosering (17)"}


def makeup_worn(doc, name, index):
    """Elements of makeup item `index` of makeup category `name` on the model canvas."""
    return {"foundation": makeup.foundation, "blush": makeup.blush, "eyeliner": makeup.eyeliner,
            "kajal": makeup.kajal, "lipstick": makeup.lipstick, "bindi": makeup.dot_art}[name](doc, index)


# Back to front. Each entry: (layer name, what fills it).
LAYER_ORDER = [
    ("body", "category 0 skin_NN (always worn)"),
    ("outfit", "category 1, 2 or 3 (one at a time)"),
    ("footwear", "category 12"),
    ("dupatta", "category 6"),
    ("hands", "hands_NN, follows category 0"),
    ("mehndi", "category 11"),
    ("bangles", "category 10"),
    ("jewellery", "category 5"),
    ("eyes", "base sprite `eyes` (whites)"),
    ("lens", "category 17, default `lens_default`"),
    ("eye_lines", "base sprite `eye_lines` (lid line and lashes)"),
    ("eyeshadow", "category 15"),
    ("eyelids", "closed-eye layer: eyelids_NN (follows category 0) or eyeshadow_NN_closed (follows 15); shown only while blinking"),
    ("eyebrow", "category 18, default `eyebrow_default`"),
    ("lips", "category 19, default `lips_default`"),
    ("bindi", "category 16"),
    ("nosering", "category 9"),
    ("hair", "`default_hair`, or category 4 (which hides default_hair)"),
    ("earrings", "category 7"),
    ("maangtikka", "category 8"),
    ("bouquet", "category 14"),
]

DEFAULT_HAIR = 0

# Base pieces of the model that fill a layer of their own name under another name.
_BASE_LAYER = {"skin": "body", "default_hair": "hair"}


def layer_number(name):
    """Place (1 = backmost) in LAYER_ORDER of the layer that category or base piece `name`
    fills: "skin" is the body, the three outfits share one layer, "default_hair" is the hair."""
    layer = "outfit" if name in outfits.OUTFITS else _BASE_LAYER.get(name, name)
    return [n for n, _ in LAYER_ORDER].index(layer) + 1


def worn(doc, name, index):
    """Elements of item `index` of category `name` as worn on the model canvas."""
    if name == "skin":
        return model.body(model.tone(index), doc)
    if name in outfits.OUTFITS:
        return outfits.OUTFITS[name](doc, index)
    if name in adornments.ADORNMENTS:
        return adornments.ADORNMENTS[name](doc, index)
    if name == "hair":
        return hair.hair(doc, index)
    if name == "eyeshadow":
        return makeup.eyeshadow(doc, index)
    if name == "lens":
        return makeup.lens(doc, LENS_COLOURS[index])
    if name == "eyebrow":
        return makeup.eyebrow(doc, index)
    if name == "lips":
        return makeup.lips_item(doc, index)
    raise KeyError(name)


def base_layer(doc, name):
    """Always-present base pieces and category defaults."""
    if name == "eyes":
        return model.eyes()
    if name == "eye_lines":
        return model.eye_lines()
    if name == "default_hair":
        return model.default_hair(HAIR_COLOURS[DEFAULT_HAIR], HAIR_SHINE[DEFAULT_HAIR], doc)
    if name == "lens_default":
        return makeup.lens(doc, LENS_DEFAULT)
    if name == "eyebrow_default":
        return makeup.eyebrow(doc, colour=BROW_COLOURS[0])
    if name == "lips_default":
        return makeup.lips(doc, LIP_DEFAULT)
    raise KeyError(name)


def compose(doc, look):
    """A whole dressed model in layer order; `look` maps category name to item index.
    Used for the composed illustrations (splash bride, opponents, cards)."""
    skin = look.get("skin", 0)
    t = model.tone(skin)
    parts = []
    for layer, _ in LAYER_ORDER:
        if layer == "body":
            parts += model.body(t, doc)
        elif layer == "outfit":
            for name in ("lehenga", "saree", "gown"):
                if name in look:
                    parts += worn(doc, name, look[name])
        elif layer == "hands":
            parts += model.hands(t)
        elif layer in ("eyes", "eye_lines"):
            parts += base_layer(doc, layer)
        elif layer == "eyelids":
            continue
        elif layer == "hair":
            parts += worn(doc, "hair", look["hair"]) if "hair" in look else base_layer(doc, "default_hair")
        elif layer == "jewellery":
            if "jewellery" in look:
                parts += worn(doc, "jewellery", look["jewellery"])
        elif layer in ("lens", "eyebrow", "lips"):
            parts += worn(doc, layer, look[layer]) if layer in look else base_layer(doc, f"{layer}_default")
        elif layer in look:
            parts += worn(doc, layer, look[layer])
    return parts
