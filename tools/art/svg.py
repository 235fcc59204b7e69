"""Minimal SVG writer for the game's art. It emits only what the game's rasteriser
understands: shapes, paths, groups with transforms and linear/radial gradients."""

import math


def num(v):
    """Short, stable number text so the output is identical run to run."""
    if isinstance(v, float):
        r = round(v, 2)
        if r == int(r):
            return str(int(r))
        return f"{r:.2f}".rstrip("0").rstrip(".")
    return str(v)


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if isinstance(v, (int, float)):
            v = num(v)
        parts.append(f'{name}="{v}"')
    return " ".join(parts)


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def g(*children, **kw):
    inner = "".join(c for c in children if c)
    a = attrs(**kw)
    return f"<g {a}>{inner}</g>" if a else f"<g>{inner}</g>"


def rect(x, y, w, h, fill, rx=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, ry=rx, fill=fill, **kw)


def circle(cx, cy, r, fill, **kw):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


def path(d, fill, **kw):
    return el("path", d=d, fill=fill, **kw)


def line(x1, y1, x2, y2, stroke, width, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width,
              stroke_linecap=kw.pop("stroke_linecap", "round"), **kw)


def polygon(points, fill, **kw):
    pts = " ".join(f"{num(float(x))},{num(float(y))}" for x, y in points)
    return el("polygon", points=pts, fill=fill, **kw)


def stroke_path(d, stroke, width, **kw):
    kw.setdefault("stroke_linecap", "round")
    kw.setdefault("stroke_linejoin", "round")
    return el("path", d=d, fill="none", stroke=stroke, stroke_width=width, **kw)


def P(*items):
    """Path data from a mix of command letters and numbers."""
    out = []
    for it in items:
        out.append(num(float(it)) if isinstance(it, (int, float)) else it)
    return " ".join(out)


def translate(x, y):
    return f"translate({num(float(x))} {num(float(y))})"


def tscale(sx, sy=None):
    return f"scale({num(float(sx))} {num(float(sy if sy is not None else sx))})"


def rotate(a, cx=0, cy=0):
    return f"rotate({num(float(a))} {num(float(cx))} {num(float(cy))})"


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def star_points(cx, cy, r_out, r_in, n=5, start=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        pts.append(polar(cx, cy, r, start + i * 180 / n))
    return pts


def mirror_x(points, axis):
    return [(2 * axis - x, y) for x, y in points]


class Doc:
    """One SVG file: collects gradient definitions and body elements."""

    def __init__(self, width, height, vb_w=None, vb_h=None):
        self.width, self.height = width, height
        self.vb_w = vb_w if vb_w is not None else width
        self.vb_h = vb_h if vb_h is not None else height
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, kind):
        self._ids += 1
        return f"{kind}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self._id("lg")
        st = "".join(_stop(o, c, a) for o, c, a in _norm_stops(stops))
        extra = f' gradientUnits="{units}"' if units else ""
        c = _coord if units is None else (lambda v: num(float(v)))
        self.defs.append(f'<linearGradient id="{gid}" x1="{c(x1)}" y1="{c(y1)}" '
                         f'x2="{c(x2)}" y2="{c(y2)}"{extra}>{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units=None):
        gid = self._id("rg")
        st = "".join(_stop(o, c, a) for o, c, a in _norm_stops(stops))
        extra = f' gradientUnits="{units}"' if units else ""
        c = _coord if units is None else (lambda v: num(float(v)))
        self.defs.append(f'<radialGradient id="{gid}" cx="{c(cx)}" cy="{c(cy)}" '
                         f'r="{c(r)}"{extra}>{st}</radialGradient>')
        return f"url(#{gid})"

    def shared(self, key, build):
        """One definition per document for a fill used many times: `build()` makes the
        url(#...) the first time `key` is asked for."""
        if not hasattr(self, "_shared"):
            self._shared = {}
        if key not in self._shared:
            self._shared[key] = build()
        return self._shared[key]

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)
        return self

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {num(self.vb_w)} {num(self.vb_h)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


def _coord(v):
    """Bounding-box fractions written as percentages: the game's rasteriser reads a bare
    fraction as user units and would paint the whole shape in the last stop colour."""
    return num(float(v) * 100) + "%"


def _norm_stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1.0))
        else:
            out.append(s)
    return out


def _stop(offset, colour, alpha):
    op = f' stop-opacity="{num(float(alpha))}"' if alpha != 1.0 else ""
    return f'<stop offset="{num(float(offset))}" stop-color="{colour}"{op}/>'
