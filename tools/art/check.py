"""Checks every sprite against what the game's SVG rasteriser understands and the naming
rules: root width/height/viewBox, no text, filters, masks, clip paths, patterns, images,
style sheets or external references, no named colours it might not know, unique stems."""

import pathlib
import re
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "sprites"
NS = "{http://www.w3.org/2000/svg}"
ALLOWED = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
           "linearGradient", "radialGradient", "stop"}
COLOUR_ATTRS = ("fill", "stroke", "stop-color")
COLOUR = re.compile(r"^(#[0-9A-Fa-f]{6}|#[0-9A-Fa-f]{3}|none|url\(#[A-Za-z0-9_]+\))$")


def check_file(path):
    errors = []
    text = path.read_text()
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        return [f"not well-formed XML: {e}"]
    if root.tag != NS + "svg":
        errors.append("root is not <svg>")
    for attr in ("width", "height", "viewBox"):
        if attr not in root.attrib:
            errors.append(f"root lacks {attr}")
    ids = set()
    refs = set()
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag not in ALLOWED:
            errors.append(f"unsupported element <{tag}>")
        if "id" in el.attrib:
            ids.add(el.attrib["id"])
        for k, v in el.attrib.items():
            if k in ("style", "class", "filter", "mask", "clip-path") or k.endswith("href"):
                errors.append(f"unsupported attribute {k} on <{tag}>")
            if k in COLOUR_ATTRS and not COLOUR.match(v):
                errors.append(f"colour {k}={v!r} on <{tag}>")
            for ref in re.findall(r"url\(#([^)]+)\)", v):
                refs.add(ref)
    for ref in refs - ids:
        errors.append(f"reference to missing #{ref}")
    if "<text" in text or "<image" in text:
        errors.append("contains text or an embedded image")
    return errors


def main():
    files = sorted(ROOT.rglob("*.svg"))
    if not files:
        print("no sprites found", file=sys.stderr)
        return 1
    failed = 0
    stems = {}
    for f in files:
        rel = f.relative_to(ROOT).as_posix()
        for e in check_file(f):
            print(f"{rel}: {e}")
            failed += 1
        folder = f.parent.relative_to(ROOT).as_posix()
        if not folder.endswith(("/thumbs", "/worn")):
            if f.stem in stems:
                print(f"{rel}: name {f.stem} also used by {stems[f.stem]}")
                failed += 1
            stems[f.stem] = rel
    for kind in ("dressup", "makeup"):
        thumbs = {f.stem for f in (ROOT / kind / "thumbs").glob("*.svg")}
        worn = {f.stem for f in (ROOT / kind / "worn").glob("*.svg")}
        for stem in sorted(thumbs - worn):
            print(f"{kind}/thumbs/{stem}.svg has no worn sprite")
            failed += 1
        for stem in sorted((thumbs | worn) & set(stems)):
            print(f"{stem}: item stem also used outside the item folders by {stems[stem]}")
            failed += 1
    print(f"{len(files)} sprites checked, {failed} problem(s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
