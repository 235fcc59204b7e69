"""Writes assets/config/item_names.json: the name a player reads for each item, by the stem
that its worn sprite and thumbnail share ("lehenga_03" -> "Rani pink lehenga"). The lookbook
lists a saved look's items by these names.
Run: python3 tools/art/item_names.py            (same output every run)
     python3 tools/art/item_names.py --check    (writes nothing; exits 1 when the file differs)"""

import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "config" / "item_names.json"

# For a category whose variants differ by one idea of their own, no colour named in the art.
STYLES = ["Classic", "Royal", "Festive", "Delicate", "Heirloom", "Grand"]
# Gem variants in palette.GEMS order.
GEMS = ["Ruby", "Emerald", "Pearl and kundan", "Sapphire", "Garnet", "Turquoise"]

# category stem prefix -> (the variants' words in item order, the noun after them)
NAMES = {
    "skin": (["Fair", "Light", "Wheatish", "Warm tan", "Brown", "Deep brown"], "skin tone"),
    # the variants' main cloth, in palette.GARMENTS order
    "lehenga": (["Bridal red", "Maroon and rose", "Rani pink", "Emerald", "Royal blue", "Plum"],
                "lehenga"),
    "saree": (["Red and gold", "Ivory silk", "Peacock teal", "Coral", "Plum", "Marigold"], "saree"),
    "gown": (["Blush", "Ivory", "Maroon", "Lilac", "Mint", "Sky blue"], "gown"),
    "dupatta": (["Red", "Rose", "Ivory", "Maroon", "Emerald", "Plum"], "dupatta"),
    "hair": (STYLES, "hairstyle"),
    "jewellery": (GEMS, "necklace set"),
    "earrings": (GEMS, "jhumkas"),
    "maangtikka": (GEMS, "maang tikka"),
    "nosering": (GEMS, "nath"),
    "bangles": (STYLES, "bangles"),
    "mehndi": (STYLES, "mehndi"),
    "footwear": (STYLES, "juttis"),
    "backdrop": (STYLES, "stage backdrop"),
    "bouquet": (STYLES, "bouquet"),
    # palette.EYESHADOWS, LENS_COLOURS, LIP_COLOURS and BINDI_COLOURS
    "eyeshadow": (["Rose", "Gold", "Plum", "Berry", "Emerald", "Bronze"], "eyeshadow"),
    "lens": (["Hazel", "Blue", "Green", "Amber", "Violet", "Grey"], "lenses"),
    "lips": (["Bridal red", "Raspberry", "Rose", "Maroon", "Coral", "Plum"], "lips"),
    "bindi": (["Red", "Maroon", "Gold", "Emerald", "Royal blue", "Jewelled red"], "bindi"),
    "eyebrow": (["Soft", "Defined", "Arched", "Natural", "Bold", "Straight"], "brows"),
    "foundation": (STYLES, "foundation"),
    "blush": (STYLES, "blush"),
    "eyeliner": (STYLES, "eyeliner"),
    "kajal": (STYLES, "kajal"),
    "lipstick": (STYLES, "lipstick"),
    "bridalbindi": (STYLES, "bridal bindi"),
    "mehndi_cloth": (STYLES, "sleeve"),
    "mehndi_hands": (["Fair", "Light", "Wheatish", "Warm tan", "Brown", "Deep brown"], "hands"),
    "mehndi_pattern": (STYLES, "mehndi pattern"),
    "mehndi_bangles": (STYLES, "bangles"),
    "mehndi_rings": (STYLES, "rings"),
    "mehndi_nails": (STYLES, "nail colour"),
    "cake_halo": (STYLES, "cake glow"),
    "cake_tier": (STYLES, "cake tiers"),
    "cake_icing": (STYLES, "icing"),
    "cake_flowers": (STYLES, "sugar flowers"),
    "cake_topper": (STYLES, "cake topper"),
    "cake_stand": (STYLES, "cake stand"),
    "stage_backdrop": (STYLES, "backdrop"),
    "stage_carpet": (STYLES, "carpet"),
    "stage_mandap": (STYLES, "mandap"),
    "stage_seating": (STYLES, "seating"),
    "stage_flowers": (STYLES, "flower garlands"),
    "stage_lights": (STYLES, "lights"),
}

# Worn stems that exist under the sprites folder, so that every name names a real item.
SPRITES = ROOT / "assets" / "sprites"


def table():
    stems = {p.stem for p in SPRITES.rglob("*.svg") if "worn" in p.parts}
    out = {}
    for prefix, (words, noun) in NAMES.items():
        for index, word in enumerate(words):
            stem = f"{prefix}_{index + 1:02d}"
            if stem in stems:
                out[stem] = f"{word} {noun}"
    return dict(sorted(out.items()))


def main():
    text = json.dumps(table(), indent=1, ensure_ascii=False) + "\n"
    if "--check" in sys.argv[1:]:
        if not OUT.exists() or OUT.read_text() != text:
            print(f"{OUT.relative_to(ROOT)} differs from tools/art/item_names.py; run it")
            return 1
        return 0
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
