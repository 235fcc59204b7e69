"""Rewrites assets/sprites/ from our own drawing code and writes MANIFEST.md.
Run: python3 tools/art/generate.py   (same output every run: no randomness, no dates)."""

import pathlib
import re
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import backgrounds  # noqa: E402
import characters  # noqa: E402
import manifest  # noqa: E402
import ui  # noqa: E402

ROOT = HERE.parents[1]
OUT = ROOT / "assets" / "sprites"

# Item thumbnails and worn sprites share their stems on purpose.
ITEM_FOLDERS = ("dressup/thumbs", "dressup/worn", "makeup/thumbs", "makeup/worn")

SIZE = re.compile(r'<svg [^>]*width="(\d+)" height="(\d+)"')


def sections():
    """(section title, [(path under sprites/, builder, purpose)]) in manifest order."""
    out = [("Backgrounds (1080 x 1920)", backgrounds.SPRITES),
           ("Characters and cards", characters.SPRITES),
           ("UI kit", ui.SPRITES)]
    try:
        import items
        import makeup_items
    except ImportError:
        return out
    return out + items.sections() + makeup_items.sections()


def main():
    if OUT.exists():
        shutil.rmtree(OUT)
    OUT.mkdir(parents=True)
    written = []
    seen = {}
    for title, sprites in sections():
        rows = []
        for rel, build, purpose in sprites:
            text = build().text()
            target = OUT / rel
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text)
            w, h = SIZE.search(text).groups()
            stem = pathlib.Path(rel).stem
            folder = pathlib.Path(rel).parent.as_posix()
            key = stem if folder not in ITEM_FOLDERS else None
            if key is not None:
                if key in seen:
                    raise SystemExit(f"duplicate sprite name {key}: {seen[key]} and {rel}")
                seen[key] = rel
            rows.append((stem, f"sprites/{rel}", f"{w}x{h}", purpose))
        written.append((title, rows))
    manifest.write(OUT / "MANIFEST.md", written)


if __name__ == "__main__":
    main()
