#!/usr/bin/env python3
"""Draws the program's artwork and writes it under a resources folder:

    tools/make_bitmaps.py [resources]

- bitmaps/<id>.png: the bitmap resources, named by resource id;
- bitmaps/cursors/<id>.png and bitmaps/cursors/hotspots.txt: the cursors and their hot spots;
- Application Data/Bitmaps/*.bmp: the transport bar's pictures, 24-bit BMP files that
  the user may replace.

Every picture comes from the primitives, palette and light source of tools/artwork, so
a colour or size is one edit. The output is the same bytes on every run. Standard
library only."""
import os
import sys

sys.dont_write_bytecode = True   # runs from the source tree, also in the tests
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artwork import (controls, cursors, dialogs, main_toolbar, measures, piano_roll, style_editor,  # noqa: E402
                     style_pages, tracks, transport, voicing)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "resources"
    images = {}
    for module in (main_toolbar, dialogs, controls, tracks, measures, piano_roll, voicing, style_editor,
                   style_pages):
        drawn = module.draw()
        assert not set(drawn) & set(images), "an id drawn twice"
        images.update(drawn)
    for rid, img in sorted(images.items()):
        write(os.path.join(root, "bitmaps", "%d.png" % rid), img.png())
    table = ["# cursor id, hot spot x, hot spot y"]
    for cid, (img, (hx, hy)) in sorted(cursors.draw().items()):
        write(os.path.join(root, "bitmaps", "cursors", "%d.png" % cid), img.png())
        table.append("%d %d %d" % (cid, hx, hy))
    write(os.path.join(root, "bitmaps", "cursors", "hotspots.txt"), ("\n".join(table) + "\n").encode())
    for name, img in sorted(transport.draw().items()):
        write(os.path.join(root, "Application Data", "Bitmaps", name), img.bmp())


if __name__ == "__main__":
    main()
