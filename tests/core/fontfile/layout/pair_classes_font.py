#!/usr/bin/python3
"""Writes a font whose kerning is one class-pair subtable that fits the reach
of 16-bit offsets only while its glyphs lie in class order.

Usage: pair_classes_font.py OUT.ttf [GLYPHS]
       pair_classes_font.py --pairs OUT.ttf

With --pairs the kerning is one subtable of explicit pairs instead: 200
first glyphs with 81 second glyphs each, 65,200 bytes of pair sets, which
fit because their coverage is one range of 6 bytes placed ahead of them.
Sorted by code, the first glyphs scatter and the coverage lists each of
them: in any order, one of the pair sets or the coverage lies beyond
reach of the subtable, which must be split.

Glyphs: .notdef, then g1..gN, every one kerned against every one. The first
and second classes are runs of consecutive glyphs, so the coverage and both
class definitions are a few ranges each. The character codes go round the
glyphs in steps of 7919, so sorting the glyphs by code scatters every class:
each class definition then lists every glyph, 34 KB each, and with the
32 KB class-pair matrix no order of the pieces keeps them all within reach
of the subtable: it must be split.
"""
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.otlLib import builder as otl
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import otTables as ot

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "support"))
from fixture_glyphs import square_glyph  # noqa: E402

FIRST_CLASSES, SECOND_CLASSES = 37, 420


def value(c1, c2):
    """The kerning of a class pair; 0 for class 0 against anything."""
    return 0 if c1 == 0 else -((c1 * 7 + c2 * 3) % 90 + 1)


def explicit_pairs(glyphs):
    """Format 1: each first glyph with its own run of second glyphs."""
    pairs = {}
    for i, first in enumerate(glyphs[:200]):
        for k in range(81):
            second = glyphs[(i * 13 + k * 3) % len(glyphs)]
            pairs[(first, second)] = (otl.buildValue({"XAdvance": -((i + 5 * k) % 97 + 1)}), None)
    return otl.buildPairPosGlyphsSubtable(pairs, {g: i + 1 for i, g in enumerate(glyphs)})


def main():
    explicit = sys.argv[1] == "--pairs"
    if explicit:
        del sys.argv[1]
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else (400 if explicit else 17000)
    names = [".notdef"] + ["g%d" % i for i in range(1, count + 1)]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x4E00 + (i * 7919) % count: names[i] for i in range(1, count + 1)})
    fb.setupGlyf({n: square_glyph(50, 100 + i % 400) for i, n in enumerate(names)})
    fb.setupHorizontalMetrics({n: (600, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Pair Classes", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()

    glyphs = names[1:]
    st = ot.PairPos()
    st.Format = 2
    st.Coverage = ot.Coverage()
    st.Coverage.glyphs = list(glyphs)
    st.ValueFormat1 = 0x0004  # XAdvance
    st.ValueFormat2 = 0
    st.ClassDef1 = ot.ClassDef()
    st.ClassDef1.classDefs = {g: 1 + i * FIRST_CLASSES // count for i, g in enumerate(glyphs)}
    st.ClassDef2 = ot.ClassDef()
    # Class 0 of the second glyphs stays in use: the first glyphs of the font.
    st.ClassDef2.classDefs = {g: i * (SECOND_CLASSES + 1) // count for i, g in enumerate(glyphs)
                              if i * (SECOND_CLASSES + 1) // count}
    st.Class1Count = FIRST_CLASSES + 1
    st.Class2Count = SECOND_CLASSES + 1
    st.Class1Record = []
    for c1 in range(st.Class1Count):
        rec = ot.Class1Record()
        rec.Class2Record = []
        for c2 in range(st.Class2Count):
            r2 = ot.Class2Record()
            r2.Value1 = otl.buildValue({"XAdvance": value(c1, c2)})
            r2.Value2 = None
            rec.Class2Record.append(r2)
        st.Class1Record.append(rec)
    lookup = otl.buildLookup([explicit_pairs(glyphs) if explicit else st])

    gpos = ot.GPOS()
    gpos.Version = 0x00010000
    gpos.ScriptList = ot.ScriptList()
    script = ot.ScriptRecord()
    script.ScriptTag = "DFLT"
    script.Script = ot.Script()
    script.Script.DefaultLangSys = ot.LangSys()
    script.Script.DefaultLangSys.LookupOrder = None
    script.Script.DefaultLangSys.ReqFeatureIndex = 0xFFFF
    script.Script.DefaultLangSys.FeatureIndex = [0]
    script.Script.LangSysRecord = []
    gpos.ScriptList.ScriptRecord = [script]
    gpos.FeatureList = ot.FeatureList()
    feature = ot.FeatureRecord()
    feature.FeatureTag = "kern"
    feature.Feature = ot.Feature()
    feature.Feature.FeatureParams = None
    feature.Feature.LookupListIndex = [0]
    gpos.FeatureList.FeatureRecord = [feature]
    gpos.LookupList = ot.LookupList()
    gpos.LookupList.Lookup = [lookup]
    table = newTable("GPOS")
    table.table = gpos
    fb.font["GPOS"] = table
    fb.save(out)


if __name__ == "__main__":
    main()
