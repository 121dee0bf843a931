#!/usr/bin/python3
"""Cuts Debian's Noto CJK collection down to the characters of the game's texts.

Reads every given text file (the tables, the layouts, the sources with their string literals),
keeps the printable ASCII range on top, and writes the simplified Chinese face with just those
characters, so a new text never shows empty boxes and the page stays small.
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection


def face_index(path):
    """The collection's simplified Chinese face (its family ends in " SC"), else the first."""
    collection = TTCollection(path, lazy=True)
    for index, font in enumerate(collection.fonts):
        family = font["name"].getDebugName(1) or ""
        if family.endswith(" SC"):
            return index
    return 0


def characters(paths):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", errors="ignore")
        found.update(c for c in text if c.isprintable() and c not in "\ufeff")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("texts", nargs="+")
    options = parser.parse_args()
    chars = characters(options.texts)
    unicodes = ",".join("U+%04X" % ord(c) for c in sorted(chars))
    subset.main([
        options.font,
        "--font-number=%d" % face_index(options.font),
        "--unicodes=" + unicodes,
        "--output-file=" + options.out,
        "--no-hinting",
        "--layout-features=*",
        "--name-IDs=*",
        "--notdef-outline",
    ])
    print("cut-font: %d characters into %s" % (len(chars), options.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
