#!/usr/bin/python3
"""Writes a small font with embedded bitmaps as fontTools compiles them, some
of them composites of other glyphs' bitmaps.

Usage: composite_bitmap_font.py OUT.ttf [CBLC]

Glyphs: .notdef E F T bar dot Q. One strike of 8 ppem: bar and dot have
their own images (format 1); E is a composite of bar and dot (format 8,
small metrics), F and T composites of bar alone and Q a composite of E
(format 9, big metrics). Deleting dot takes the bitmap from E and so from Q;
deleting bar takes it from E, F, T and Q; deleting E from Q. With CBLC the
same strike goes into CBLC/CBDT instead of EBLC/EBDT.
"""
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import E_B_D_T_, E_B_L_C_
from fontTools.ttLib.tables.BitmapGlyphMetrics import BigGlyphMetrics, SmallGlyphMetrics

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "support"))
from fixture_glyphs import square_glyph  # noqa: E402

NAMES = [".notdef", "E", "F", "T", "bar", "dot", "Q"]


def small(width, height):
    m = SmallGlyphMetrics()
    m.height, m.width, m.BearingX, m.BearingY, m.Advance = height, width, 0, height, width + 1
    return m


def big(width, height):
    m = BigGlyphMetrics()
    m.height, m.width = height, width
    m.horiBearingX, m.horiBearingY, m.horiAdvance = 0, height, width + 1
    m.vertBearingX, m.vertBearingY, m.vertAdvance = 0, 0, height
    return m


def line_metrics():
    m = E_B_L_C_.SbitLineMetrics()
    for name, value in (("ascender", 7), ("descender", -1), ("widthMax", 8), ("caretSlopeNumerator", 1),
                        ("caretSlopeDenominator", 0), ("caretOffset", 0), ("minOriginSB", 0), ("minAdvanceSB", 0),
                        ("maxBeforeBL", 7), ("minAfterBL", -1), ("pad1", 0), ("pad2", 0)):
        setattr(m, name, value)
    return m


def component(name, x, y):
    c = E_B_D_T_.EbdtComponent()
    c.name, c.xOffset, c.yOffset = name, x, y
    return c


def index_subtable(image_format, names):
    s = E_B_L_C_.eblc_index_sub_table_1(None, None)
    s.indexFormat, s.imageFormat, s.names = 1, image_format, list(names)
    s.firstGlyphIndex, s.lastGlyphIndex = NAMES.index(names[0]), NAMES.index(names[-1])
    return s


def main():
    colour = len(sys.argv) > 2 and sys.argv[2] == "CBLC"
    loc_tag, data_tag = ("CBLC", "CBDT") if colour else ("EBLC", "EBDT")
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(NAMES)
    fb.setupCharacterMap({ord(c): c for c in "EFTQ"})
    fb.setupGlyf({n: square_glyph(100, 200 + 50 * i) for i, n in enumerate(NAMES)})
    fb.setupHorizontalMetrics({n: (600, 100) for n in NAMES})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Composite Bitmaps", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()

    glyphs = {}
    bar = E_B_D_T_.ebdt_bitmap_format_1(None, None)
    bar.metrics, bar.imageData = small(1, 7), bytes([0x80] * 7)
    dot = E_B_D_T_.ebdt_bitmap_format_1(None, None)
    dot.metrics, dot.imageData = small(1, 1), bytes([0x80])
    glyphs["bar"], glyphs["dot"] = bar, dot
    e = E_B_D_T_.ebdt_bitmap_format_8(None, None)
    e.metrics, e.componentArray = small(3, 7), [component("bar", 0, 0), component("dot", 2, 0)]
    glyphs["E"] = e
    for name, base in (("F", "bar"), ("T", "bar"), ("Q", "E")):
        g = E_B_D_T_.ebdt_bitmap_format_9(None, None)
        g.metrics, g.componentArray = big(3, 7), [component(base, 1, 0)]
        glyphs[name] = g

    strike = E_B_L_C_.Strike()
    size = strike.bitmapSizeTable
    size.hori, size.vert = line_metrics(), line_metrics()
    size.colorRef, size.ppemX, size.ppemY, size.bitDepth, size.flags = 0, 8, 8, 32 if colour else 1, 1
    size.startGlyphIndex, size.endGlyphIndex = 1, len(NAMES) - 1
    strike.indexSubTables = [index_subtable(8, ["E"]), index_subtable(9, ["F", "T"]),
                             index_subtable(1, ["bar", "dot"]), index_subtable(9, ["Q"])]
    loc = newTable(loc_tag)
    loc.version = 3.0 if colour else 2.0
    loc.strikes = [strike]
    data = newTable(data_tag)
    data.version = 3.0 if colour else 2.0
    data.strikeData = [glyphs]
    fb.font[loc_tag] = loc
    fb.font[data_tag] = data
    fb.save(sys.argv[1])


if __name__ == "__main__":
    main()
