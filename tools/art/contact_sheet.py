"""Development aid: renders sprites into one labelled-by-order contact sheet PNG so the
art can be looked at in one go. Needs rsvg-convert and ImageMagick; writes under /tmp.
Usage: python3 tools/art/contact_sheet.py <folder under assets/sprites> [out.png] [cell px]"""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "sprites"


def main():
    folder = ROOT / sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else f"/tmp/sheet_{sys.argv[1].replace('/', '_')}.png"
    cell = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    files = sorted(folder.glob("*.svg"))
    with tempfile.TemporaryDirectory() as tmp:
        pngs = []
        for f in files:
            png = pathlib.Path(tmp) / (f.stem + ".png")
            subprocess.run(["rsvg-convert", "-w", str(cell), "-h", str(cell), "--keep-aspect-ratio", str(f), "-o", str(png)],
                           check=True)
            pngs.append(str(png))
        subprocess.run(["montage", *pngs, "-tile", "8x", "-geometry", f"{cell}x{cell}+6+6", "-background", "#cfc7c0",
                        out], check=True)
    print(out, len(files))


if __name__ == "__main__":
    main()
