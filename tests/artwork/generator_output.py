#!/usr/bin/env python3
"""Runs the artwork generator twice into fresh folders and compares every file byte for
byte with the other run and with the committed output; names what is missing, extra or
different, and exits 1 when anything is.

    generator_output.py <repository>"""
import os
import subprocess
import sys
import tempfile

FOLDERS = ("bitmaps", os.path.join("Application Data", "Bitmaps"))


def files_under(root):
    found = {}
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for here, _, names in os.walk(base):
            for name in names:
                path = os.path.join(here, name)
                with open(path, "rb") as f:
                    found[os.path.relpath(path, root)] = f.read()
    return found


def main():
    repo = sys.argv[1]
    runs = []
    with tempfile.TemporaryDirectory() as work:
        for run in ("first", "second"):
            out = os.path.join(work, run)
            subprocess.run([sys.executable, os.path.join(repo, "tools", "make_bitmaps.py"), out], check=True)
            runs.append(files_under(out))
    first, second = runs
    committed = files_under(os.path.join(repo, "resources"))
    bad = ["%s: committed but not generated" % f for f in sorted(set(committed) - set(first))]
    for f in sorted(first):
        if f not in committed:
            bad.append("%s: generated but not committed" % f)
        elif first[f] != second.get(f):
            bad.append("%s: two runs gave different bytes" % f)
        elif first[f] != committed[f]:
            bad.append("%s: differs from the committed file (run tools/make_bitmaps.py resources)" % f)
    if bad:
        print("Artwork out of step with its generator:\n  " + "\n  ".join(bad))
        return 1
    print("%d files, identical on both runs and to the committed ones" % len(first))
    return 0


if __name__ == "__main__":
    sys.exit(main())
