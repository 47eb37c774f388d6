#!/usr/bin/python3
"""Fails when fontTools finds two glyphs of one name in a font: it then reads
the second as "name#1". Arguments: font files."""
import sys

from fontTools.ttLib import TTFont

failed = False
for path in sys.argv[1:]:
    order = TTFont(path).getGlyphOrder()
    renamed = [name for name in order if "#" in name]
    if renamed or len(set(order)) != len(order):
        print(f"FAIL {path}: duplicate glyph names, fontTools reads {renamed[:10]}")
        failed = True
    else:
        print(f"ok {path}: {len(order)} distinct glyph names")
sys.exit(1 if failed or len(sys.argv) < 2 else 0)
