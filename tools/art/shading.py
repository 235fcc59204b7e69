"""Light and shade for the bride's art: colour mixing, the shared gold and silk gradients,
and the soft fold and sheen strokes laid over cloth and hair. The light comes from the upper
left, as on the stage."""

from palette import GOLD, GOLD_DARK, GOLD_LIGHT, INK, WHITE
from svg import stroke_path


def _rgb(colour):
    c = colour.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, f):
    """`a` moved the fraction `f` of the way towards `b`, as a hex colour."""
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * f):02X}" for x, y in zip(ra, rb))


def darker(colour, f=0.2):
    return mix(colour, INK, f)


def lighter(colour, f=0.25):
    return mix(colour, WHITE, f)


def gold_fill(doc):
    """Polished gold: bright where the light falls, deep at the lower right."""
    return doc.shared("gold", lambda: doc.linear([(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_DARK)], 0, 0, 1, 1))


def glass_fill(doc, colour):
    """Glass or lacquer: a bright edge towards the light, the colour deepening away from it."""
    return doc.shared(f"glass{colour}", lambda: doc.linear([(0, lighter(colour, 0.35)), (0.4, colour),
                                                            (1, darker(colour, 0.3))], 0, 0, 1, 1))


def cloth_fill(doc, colour, depth=0.22, light=0.16):
    """A garment rounded by the light: lit a little left of the middle, falling into shade at
    both sides (a horizontal gradient over the shape's box)."""
    key = f"cloth{colour}{depth}{light}"
    return doc.shared(key, lambda: doc.linear([(0, darker(colour, depth)), (0.38, lighter(colour, light)),
                                               (0.62, colour), (1, darker(colour, depth * 1.2))], 0, 0, 1, 0))


def hanging_fill(doc, colour, depth=0.2):
    """Cloth that hangs: lighter high up where it catches the light, deeper towards the hem."""
    key = f"hang{colour}{depth}"
    return doc.shared(key, lambda: doc.linear([(0, lighter(colour, 0.12)), (0.55, colour),
                                               (1, darker(colour, depth))], 0, 0, 0, 1))


def hair_fill(doc, colour, shine):
    """Hair lit from above: a glossy band across the crown over the base colour."""
    key = f"hair{colour}{shine}"
    return doc.shared(key, lambda: doc.linear([(0, shine), (0.32, colour), (0.62, colour),
                                               (1, darker(colour, 0.25))], 0, 0, 0, 1))


def skin_fill(doc, skin, shade):
    key = f"skin{skin}{shade}"
    return doc.shared(key, lambda: doc.linear([(0, lighter(skin, 0.08)), (0.6, skin), (1, mix(skin, shade, 0.5))],
                                              0, 0, 1, 1))


def volume(doc, colour=None):
    """A see-through overlay that rounds the shape it is painted over: shade at both sides,
    a lit band left of the middle. Given the cloth's colour, the shade is a deeper tone of it
    so pale silks stay clean instead of turning grey."""
    shade = darker(colour, 0.55) if colour else INK
    a = 0.34 if colour else 0.26
    return doc.shared(f"volume{shade}", lambda: doc.linear([(0, shade, a), (0.16, shade, a * 0.3), (0.36, WHITE, 0.14),
                                                            (0.5, WHITE, 0), (0.8, shade, a * 0.3), (1, shade, a * 1.15)],
                                                           0, 0, 1, 0))


def depth(doc, colour=None):
    """A see-through overlay deepening a skirt towards the hem, for cloth that falls in folds."""
    shade = darker(colour, 0.55) if colour else INK
    return doc.shared(f"depth{shade}", lambda: doc.linear([(0, shade, 0.0), (0.6, shade, 0.05), (1, shade, 0.24)],
                                                          0, 0, 0, 1))


def hanging_overlay(doc):
    """A see-through overlay for cloth draped from the shoulder: lit at the top, shaded low."""
    return doc.shared("hanging", lambda: doc.linear([(0, WHITE, 0.14), (0.5, WHITE, 0), (1, INK, 0.22)], 0, 0, 1, 1))


def fold(d, colour, width=3, opacity=0.22):
    """A soft crease line in the cloth's own shade."""
    return stroke_path(d, darker(colour, 0.35), width, opacity=opacity)


def sheen(d, width=4, opacity=0.35, colour=WHITE):
    """A highlight stroke where silk or satin catches the light."""
    return stroke_path(d, colour, width, opacity=opacity)
