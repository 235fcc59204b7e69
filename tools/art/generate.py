"""Rewrites assets/sprites/ from our own drawing code and writes MANIFEST.md.
Run: python3 tools/art/generate.py   (same output every run: no randomness, no dates).
     python3 tools/art/generate.py --check   (writes nothing; exits 1 and names every sprite
     that differs from what the drawing code makes, is missing or is not made by it)."""

import pathlib
import re
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import backgrounds  # noqa: E402
import characters  # noqa: E402
import editing_buttons  # noqa: E402
import manifest  # noqa: E402
import match  # noqa: E402
import store  # noqa: E402
import ui  # noqa: E402

ROOT = HERE.parents[1]
OUT = ROOT / "assets" / "sprites"

# Item thumbnails and worn sprites share their stems on purpose.

SIZE = re.compile(r'<svg [^>]*width="(\d+)" height="(\d+)"')


def sections():
    """(section title, [(path under sprites/, builder, purpose)]) in manifest order."""
    out = [("Backgrounds (1080 x 1920)", backgrounds.SPRITES),
           ("Characters and cards", characters.SPRITES),
           ("UI kit", ui.SPRITES),
           ("Opponent match", match.SPRITES),
           ("Coin store", store.SPRITES),
           ("Editing aids", editing_buttons.SPRITES)]
    try:
        import items
        import makeup_items
    except ImportError:
        return out
    import event_art
    return out + items.sections() + makeup_items.sections() + event_art.sections()


def render():
    """Every file of assets/sprites/ as the drawing code makes it: {path under sprites/: text}."""
    files = {}
    written = []
    seen = {}
    for title, sprites in sections():
        rows = []
        for rel, build, purpose in sprites:
            text = build().text()
            files[rel] = text
            w, h = SIZE.search(text).groups()
            stem = pathlib.Path(rel).stem
            folder = pathlib.Path(rel).parent.as_posix()
            # thumbnails and worn sprites share stems on purpose; nothing else may
            key = stem if not folder.endswith(("/thumbs", "/worn")) else None
            if key is not None:
                if key in seen:
                    raise SystemExit(f"duplicate sprite name {key}: {seen[key]} and {rel}")
                seen[key] = rel
            rows.append((stem, f"sprites/{rel}", f"{w}x{h}", purpose))
        written.append((title, rows))
    files["MANIFEST.md"] = manifest.text(written)
    return files


def differences(files, folder=OUT):
    """Lines naming each file under `folder` that is not exactly as `files` has it."""
    on_disk = {p.relative_to(folder).as_posix() for p in folder.rglob("*") if p.is_file()}
    out = []
    for rel in sorted(files):
        path = folder / rel
        if rel not in on_disk:
            out.append(f"assets/sprites/{rel}: missing (the drawing code makes it)")
        elif path.read_text(encoding="utf-8") != files[rel]:
            out.append(f"assets/sprites/{rel}: differs from what the drawing code makes")
    for rel in sorted(on_disk - set(files)):
        out.append(f"assets/sprites/{rel}: not made by the drawing code")
    return out


def write(files, folder=OUT):
    if folder.exists():
        shutil.rmtree(folder)
    for rel, text in files.items():
        target = folder / rel
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")


def main(argv):
    files = render()
    if "--check" in argv:
        problems = differences(files)
        for line in problems:
            print(line)
        if problems:
            print(f"{len(problems)} sprite file(s) differ; run python3 tools/art/generate.py")
            return 1
        print(f"{len(files)} sprite files match the drawing code")
        return 0
    write(files)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
