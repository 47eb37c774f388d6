#!/usr/bin/python3
"""Writes a small variable font whose kerning is one Extension lookup with two
class-pair subtables that point at the same variation device tables, as the
kerning of large variable fonts is often compiled.

Usage: shared_devices_font.py OUT.ttf [CLASSES]

Glyphs: .notdef, then g1..gN (N = 2 * CLASSES), each its own kerning class.
Both subtables kern every class pair; a pair's value varies along wght
through one of a few device tables, so the same device table is reached from
both subtables and from many records of each. CLASSES sets the matrix size:
the default makes each subtable about 40 KB, so that the two together pass
the reach of a 16-bit offset.
"""
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.otlLib import builder as otl
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import otTables as ot
from fontTools.varLib.builder import buildVarDevTable
from fontTools.varLib.varStore import OnlineVarStoreBuilder

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "support"))
from fixture_glyphs import square_glyph  # noqa: E402


def coverage(glyphs):
    cov = ot.Coverage()
    cov.glyphs = list(glyphs)
    return cov


def class_def(classes):
    cd = ot.ClassDef()
    cd.classDefs = dict(classes)
    return cd


def pair_subtable(firsts, seconds, devices, salt):
    """A class-pair subtable: each glyph of firsts and seconds its own class."""
    class1 = {g: i + 1 for i, g in enumerate(firsts)}
    class2 = {g: i + 1 for i, g in enumerate(seconds)}
    st = ot.PairPos()
    st.Format = 2
    st.Coverage = coverage(firsts)
    st.ValueFormat1 = 0x0044  # XAdvance, XAdvDevice
    st.ValueFormat2 = 0
    st.ClassDef1 = class_def(class1)
    st.ClassDef2 = class_def(class2)
    st.Class1Count = len(firsts) + 1
    st.Class2Count = len(seconds) + 1
    st.Class1Record = []
    for c1 in range(st.Class1Count):
        rec = ot.Class1Record()
        rec.Class2Record = []
        for c2 in range(st.Class2Count):
            r2 = ot.Class2Record()
            v = otl.buildValue({"XAdvance": -((c1 * 7 + c2 * 3 + salt) % 90)})
            v.XAdvDevice = devices[(c1 + c2 + salt) % len(devices)]
            r2.Value1 = v
            r2.Value2 = None
            rec.Class2Record.append(r2)
        st.Class1Record.append(rec)
    return st


def main():
    out = sys.argv[1]
    classes = int(sys.argv[2]) if len(sys.argv) > 2 else 70
    names = [".notdef"] + ["g%d" % i for i in range(1, 2 * classes + 1)]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x4E00 + i: n for i, n in enumerate(names[1:])})
    fb.setupGlyf({n: square_glyph(50, 100 + i % 400) for i, n in enumerate(names)})
    fb.setupHorizontalMetrics({n: (600, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Shared Devices", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.setupFvar(axes=[("wght", 100, 400, 900, "Weight")], instances=[])

    store = OnlineVarStoreBuilder(["wght"])
    store.setSupports([{"wght": (0.0, 1.0, 1.0)}])
    devices = [buildVarDevTable(store.storeDeltas([-(5 * i + 5)])) for i in range(6)]
    gdef = newTable("GDEF")
    gdef.table = ot.GDEF()
    gdef.table.Version = 0x00010003
    gdef.table.GlyphClassDef = class_def({n: 1 for n in names[1:]})
    for attr in ("AttachList", "LigCaretList", "MarkAttachClassDef", "MarkGlyphSetsDef"):
        setattr(gdef.table, attr, None)
    gdef.table.VarStore = store.finish()
    fb.font["GDEF"] = gdef

    glyphs = names[1:]
    half = len(glyphs) // 2
    subtables = [pair_subtable(glyphs[:half], glyphs, devices, 0), pair_subtable(glyphs[half:], glyphs, devices, 1)]
    lookup = ot.Lookup()
    lookup.LookupType = 9
    lookup.LookupFlag = 0
    lookup.SubTable = []
    for st in subtables:
        ext = ot.ExtensionPos()
        ext.Format = 1
        ext.ExtensionLookupType = 2
        ext.ExtSubTable = st
        lookup.SubTable.append(ext)
    lookup.SubTableCount = len(lookup.SubTable)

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
