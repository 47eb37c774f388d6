#!/usr/bin/python3
"""Writes a small colour font as fontTools compiles one.

Usage: colour_font.py OUT.ttf

Glyphs: .notdef A Z k O y ring dot pic. COLR version 1: A and Z paint the
layers ring and dot (PaintColrLayers of two PaintGlyph), k paints dot
alone, O paints A as a whole (PaintColrGlyph). sbix, one strike: y is a
'dupe' of pic's PNG. Deleting dot takes the colour from A, Z, k and O;
deleting pic takes it from y.
"""
import struct
import sys
from pathlib import Path

from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import otTables as ot
from fontTools.ttLib.tables.sbixGlyph import Glyph as SbixGlyph
from fontTools.ttLib.tables.sbixStrike import Strike

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "support"))
from fixture_glyphs import square_glyph  # noqa: E402

NAMES = [".notdef", "A", "Z", "k", "O", "y", "ring", "dot", "pic"]
# The smallest PNG: one white pixel.
PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d4944415478da63f8ffffff7f0009fb03fd2f8e8d8e0000000049454e44ae426082")


def solid(index):
    return {"Format": ot.PaintFormat.PaintSolid, "PaletteIndex": index, "Alpha": 1.0}


def layer(glyph, colour):
    return {"Format": ot.PaintFormat.PaintGlyph, "Paint": solid(colour), "Glyph": glyph}


def main():
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(NAMES)
    fb.setupCharacterMap({ord(c): c for c in "AZkOy"})
    fb.setupGlyf({n: square_glyph(100, 200 + 50 * i) for i, n in enumerate(NAMES)})
    fb.setupHorizontalMetrics({n: (600, 100) for n in NAMES})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Colour Layers", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    two = (ot.PaintFormat.PaintColrLayers, [layer("ring", 0), layer("dot", 1)])
    fb.font["COLR"] = buildCOLR(
        {
            "A": two,
            "Z": two,
            "k": layer("dot", 1),
            "O": {"Format": ot.PaintFormat.PaintColrGlyph, "Glyph": "A"},
        },
        version=1)
    fb.font["CPAL"] = buildCPAL([[(1, 0, 0, 1), (0, 0, 1, 1)]])
    sbix = newTable("sbix")
    strike = Strike(ppem=20, resolution=72)
    strike.glyphs["pic"] = SbixGlyph(glyphName="pic", graphicType="png ", imageData=PNG)
    strike.glyphs["y"] = SbixGlyph(glyphName="y", graphicType="dupe", imageData=struct.pack(">H", NAMES.index("pic")))
    sbix.strikes[20] = strike
    fb.font["sbix"] = sbix
    fb.save(sys.argv[1])


if __name__ == "__main__":
    main()
