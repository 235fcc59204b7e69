"""The one wedding palette and the colour variants that item templates are filled with."""

MAROON = "#7A1F3D"
DEEP_RED = "#A4243B"
GOLD = "#D8A031"
GOLD_LIGHT = "#F2C14E"
GOLD_DARK = "#A9741C"
ROSE = "#E8A0A8"
BLUSH = "#F6D6D6"
IVORY = "#FFF6E9"
EMERALD = "#1F7A5A"
TEAL = "#1B7F86"
ROYAL = "#2D4E9A"
PLUM = "#6B2E6E"
WHITE = "#FFFFFF"
INK = "#4A1A2C"      # outlines and dark line work: a deep maroon, never pure black
SHADOW = "#5A1530"
PEACH = "#F7B98B"
MINT = "#BFE6D3"
SKY = "#BFD8F2"
LILAC = "#D9C2E8"
SLIP = "#E6E3EA"      # the base slip under every outfit: a dove grey no outfit is made of
SLIP_LINE = "#B7B0C2"

# (skin, shade, blush, lip line) for the six tones of category 0
SKIN_TONES = [
    ("#F6D3B8", "#E3B393", "#F2A7A0", "#C98B77"),
    ("#EDC09A", "#D6A077", "#EB9A8E", "#B87E62"),
    ("#DDA77C", "#C48B60", "#E08A7C", "#A66E50"),
    ("#C68A5E", "#AA7048", "#CF7A68", "#8E5A3A"),
    ("#A86E45", "#8C5634", "#B8664F", "#74452A"),
    ("#8A5533", "#6F4025", "#9E5140", "#5A3319"),
]

# garment variants: main cloth, second cloth, trim, motif accent
GARMENTS = {
    "lehenga": [
        (DEEP_RED, MAROON, GOLD_LIGHT, GOLD),
        (MAROON, ROSE, GOLD_LIGHT, GOLD),
        (ROSE, BLUSH, GOLD, DEEP_RED),
        (EMERALD, "#145A42", GOLD_LIGHT, ROSE),
        (ROYAL, "#1E3770", GOLD_LIGHT, BLUSH),
        (PLUM, "#4C1F4F", GOLD_LIGHT, ROSE),
    ],
    "saree": [
        (DEEP_RED, GOLD, GOLD_LIGHT, MAROON),
        (IVORY, GOLD, DEEP_RED, GOLD),
        (TEAL, "#0F5A60", GOLD_LIGHT, ROSE),
        ("#E26D5A", MAROON, GOLD_LIGHT, GOLD),
        (PLUM, ROSE, GOLD_LIGHT, GOLD),
        (GOLD_LIGHT, DEEP_RED, MAROON, DEEP_RED),
    ],
    "gown": [
        ("#F4B3C6", "#DA7394", GOLD, DEEP_RED),
        (IVORY, GOLD_LIGHT, GOLD, ROSE),
        (MAROON, DEEP_RED, GOLD_LIGHT, GOLD),
        (LILAC, PLUM, GOLD, PLUM),
        (MINT, EMERALD, GOLD, EMERALD),
        (SKY, ROYAL, GOLD, ROYAL),
    ],
    "dupatta": [
        (DEEP_RED, GOLD_LIGHT, GOLD, GOLD),
        (ROSE, GOLD, GOLD_LIGHT, WHITE),
        (IVORY, GOLD, GOLD_LIGHT, ROSE),
        (MAROON, GOLD_LIGHT, GOLD, GOLD_LIGHT),
        (EMERALD, GOLD_LIGHT, GOLD, ROSE),
        (PLUM, GOLD_LIGHT, GOLD, BLUSH),
    ],
}

# gem colours for jewellery variants (stone, second stone)
GEMS = [
    (DEEP_RED, EMERALD),
    (EMERALD, WHITE),
    ("#E8E4F0", ROSE),          # pearl and kundan
    (ROYAL, "#E8E4F0"),
    (MAROON, GOLD_LIGHT),
    (TEAL, ROSE),
]

HAIR_COLOURS = ["#2B1A16", "#3B2219", "#4E2C1C", "#1F1512", "#5C3421", "#33201B"]
HAIR_SHINE = ["#4A3129", "#5A3A2B", "#70442C", "#3A2A25", "#84502F", "#4E3630"]

EYESHADOWS = [ROSE, GOLD, PLUM, "#C0607A", EMERALD, "#B5651D"]
LENS_COLOURS = ["#5A3A22", "#3D6FB6", "#3A8A5C", "#8A7A3A", "#7A5AA8", "#8C8F99"]
LENS_DEFAULT = "#4A2E1C"
LIP_COLOURS = [DEEP_RED, "#C2405A", ROSE, MAROON, "#D9646A", PLUM]
LIP_DEFAULT = "#C97A78"
BROW_COLOURS = ["#3A2418", "#2A1A14", "#4E3020", "#3A2418", "#5C3A26", "#2A1A14"]
BINDI_COLOURS = [DEEP_RED, MAROON, GOLD, EMERALD, ROYAL, DEEP_RED]
MEHNDI = "#9A3E1E"
MEHNDI_DARK = "#6E2A12"
