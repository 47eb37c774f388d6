#!/usr/bin/python3
"""Checks renumbered layout tables with fontTools, which nobody here wrote.

Usage: check_layout_fonttools.py CASES_FILE
       check_layout_fonttools.py --build FEATURE_FILE OUT_PREFIX

Each line of CASES_FILE: TAG ORIGINAL REWRITTEN MAPFILE MODE
  MAPFILE  first line the new glyph count, then one line per old glyph with its
           new index or -1 (deleted)
  MODE     same      the rewritten table says exactly what the original says,
                     glyph for glyph through the map (no glyph deleted)
           ligatures the GSUB ligatures are those of the original without the
                     ones that need a deleted glyph
           decompile the rewritten table only has to decompile and compile

--build compiles FEATURE_FILE for a font of glyphs g0..g99 and writes its
GSUB, GPOS and GDEF to OUT_PREFIX.<TAG>.

The glyphs of the original are named g<old index>; a glyph of the rewritten
table is named after the old glyph that the map sends there, so both tables
name the same glyph the same way. Every rewritten table must decompile and
compile again. Prints one line per failure and exits 1 if any.
"""
import sys

from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import otBase, otTables


def load(tag, data, names):
    font = TTFont()
    font.setGlyphOrder(names)
    table = newTable(tag)
    table.decompile(data, font)
    font[tag] = table  # fontTools' own overflow repair on compile looks for it there
    if hasattr(table, "ensureDecompiled"):
        table.ensureDecompiled(recurse=True)
    return font, table


# Lists tied one to one to a coverage table: (coverage attribute, path to the list).
TIED = [
    ("Coverage", ("PairSet",)), ("Coverage", ("Value",)), ("Coverage", ("EntryExitRecord",)),
    ("Coverage", ("SubRuleSet",)), ("Coverage", ("ChainSubRuleSet",)), ("Coverage", ("PosRuleSet",)),
    ("Coverage", ("ChainPosRuleSet",)), ("Coverage", ("Substitute",)), ("Coverage", ("AttachPoint",)),
    ("Coverage", ("LigGlyph",)), ("Coverage", ("ItalicsCorrection",)),
    ("MarkCoverage", ("MarkArray", "MarkRecord")), ("BaseCoverage", ("BaseArray", "BaseRecord")),
    ("LigatureCoverage", ("LigatureArray", "LigatureAttach")),
    ("Mark1Coverage", ("Mark1Array", "MarkRecord")), ("Mark2Coverage", ("Mark2Array", "Mark2Record")),
    ("TopAccentCoverage", ("TopAccentAttachment",)), ("MathKernCoverage", ("MathKernInfoRecords",)),
    ("VertGlyphCoverage", ("VertGlyphConstruction",)), ("HorizGlyphCoverage", ("HorizGlyphConstruction",)),
]
SKIP = {"Format", "reader", "ExtensionLookupType", "LookupType", "sortCoverageLast"}


def get_path(obj, path):
    for p in path:
        obj = getattr(obj, p, None)
        if obj is None:
            return None
    return obj


def canon(obj):
    """A form of a decoded table that does not depend on glyph order, formats
    chosen by size, Extension wrapping or counts."""
    if isinstance(obj, (list, tuple)):
        items = [canon(x) for x in obj]
        if obj and all(hasattr(x, "SecondGlyph") for x in obj):  # a pair set, sorted by glyph
            return {x.SecondGlyph: canon(x) for x in obj}
        return items
    if isinstance(obj, dict):
        return {k: canon(v) for k, v in sorted(obj.items())}
    if isinstance(obj, otTables.Coverage):
        return sorted(obj.glyphs)
    if isinstance(obj, otTables.ClassDef):
        return sorted(obj.classDefs.items())
    if isinstance(obj, otTables.Lookup):
        subtables = [getattr(s, "ExtSubTable", s) for s in obj.SubTable]
        kind = subtables[0].LookupType if subtables else obj.LookupType
        return ("Lookup", kind, obj.LookupFlag, getattr(obj, "MarkFilteringSet", None), canon(subtables))
    if isinstance(obj, (otBase.BaseTable, otBase.ValueRecord)):
        attrs = {k: v for k, v in vars(obj).items() if k not in SKIP and not k.endswith("Count")}
        for cov, path in TIED:
            lst = get_path(obj, path)
            if cov in attrs and isinstance(lst, list) and attrs[cov] is not None and len(lst) == len(attrs[cov].glyphs):
                tied = dict(zip(attrs[cov].glyphs, (canon(x) for x in lst)))
                holder = attrs
                for p in path[:-1]:
                    holder = holder.setdefault("tied " + p, {})
                holder["tied " + path[-1]] = tied
                attrs.pop(path[0], None)
        return (type(obj).__name__, {k: canon(v) for k, v in sorted(attrs.items())})
    return obj


def has_empty_set_substitution(table):
    for lookup in table.table.LookupList.Lookup:
        for sub in lookup.SubTable:
            sub = getattr(sub, "ExtSubTable", sub)
            if isinstance(sub, otTables.LigatureSubst) and not sub.ligatures:
                return True
            if isinstance(sub, otTables.AlternateSubst) and not sub.alternates:
                return True
    return False


def ligatures(table):
    out = set()
    for lookup in table.table.LookupList.Lookup:
        for sub in lookup.SubTable:
            sub = getattr(sub, "ExtSubTable", sub)
            if isinstance(sub, otTables.LigatureSubst):
                for first, ligs in sub.ligatures.items():
                    for lig in ligs:
                        out.add((first,) + tuple(lig.Component) + ("->", lig.LigGlyph))
    return out


def check(tag, original, rewritten, mapfile, mode):
    with open(mapfile) as f:
        values = [int(x) for x in f.read().split()]
    new_count, old_to_new = values[0], values[1:]
    old_names = ["g%d" % i for i in range(len(old_to_new))]
    new_names = ["new%d" % i for i in range(new_count)]
    for old, new in enumerate(old_to_new):
        if new >= 0:
            new_names[new] = old_names[old]
    orig_data = open(original, "rb").read()
    new_data = open(rewritten, "rb").read()
    font, table = load(tag, new_data, new_names)
    try:
        table.compile(font)
    except AttributeError as e:
        # fontTools 4.38 cannot write an emptied ligature or alternate
        # substitution whose empty coverage it merged with another table's
        # ("'bytes' object has no attribute '_gatherTables'"); only that case
        # is let through.
        if "_gatherTables" not in str(e) or not has_empty_set_substitution(table):
            raise
    if mode == "decompile":
        return None
    _, orig = load(tag, orig_data, old_names)
    if mode == "same":
        a, b = canon(orig.table), canon(table.table)
        if a != b:
            return "differs from the original: %s" % first_difference(a, b)
    elif mode == "ligatures":
        deleted = {old_names[i] for i, n in enumerate(old_to_new) if n < 0}
        expected = {l for l in ligatures(orig) if not deleted.intersection(l)}
        got = ligatures(table)
        if expected != got:
            return "ligatures: missing %s, extra %s" % (sorted(expected - got)[:3], sorted(got - expected)[:3])
        if len(expected) == len(ligatures(orig)):
            return "the deleted glyph is in no ligature: the case checks nothing"
    return None


def first_difference(a, b, path="table"):
    if type(a) != type(b):
        return "%s: %r vs %r" % (path, str(a)[:200], str(b)[:200])
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b), key=str):
            if k not in a or k not in b:
                return "%s: key %r only on one side" % (path, k)
            if a[k] != b[k]:
                return first_difference(a[k], b[k], "%s.%s" % (path, k))
    if isinstance(a, (list, tuple)):
        if len(a) != len(b):
            return "%s: %d vs %d items" % (path, len(a), len(b))
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                return first_difference(x, y, "%s[%d]" % (path, i))
    return "%s: %r vs %r" % (path, str(a)[:200], str(b)[:200])


def build(feature_file, prefix):
    """The feature file compiled, plus what it cannot say: feature variations
    (GSUB 1.1) and an item variation store (GDEF 1.3)."""
    from fontTools.feaLib.builder import addOpenTypeFeatures
    from fontTools.ttLib.tables._f_v_a_r import Axis
    from fontTools.varLib import builder, featureVars
    font = TTFont()
    font.setGlyphOrder(["g%d" % i for i in range(100)])
    font["name"] = newTable("name")
    font["name"].names = []
    font["fvar"] = newTable("fvar")
    font["fvar"].axes = []
    for tag in ("wght", "wdth"):
        axis = Axis()
        axis.axisTag, axis.minValue, axis.defaultValue, axis.maxValue = tag, 0, 0, 1
        font["fvar"].axes.append(axis)
    addOpenTypeFeatures(font, feature_file)
    featureVars.addFeatureVariationsRaw(
        font, font["GSUB"].table,
        [({"wght": (0.5, 1.0)}, [0]), ({"wght": (-1.0, -0.5), "wdth": (0.2, 0.8)}, [2])], "rvrn")
    regions = builder.buildVarRegionList([{"wght": (0, 1, 1)}, {"wdth": (0, 0.5, 1)}], ["wght", "wdth"])
    gdef = font["GDEF"].table
    gdef.Version = 0x00010003
    gdef.VarStore = builder.buildVarStore(regions, [builder.buildVarData([0, 1], [[10, -5], [300, 2]])])
    for tag in ("GSUB", "GPOS", "GDEF"):
        with open("%s.%s" % (prefix, tag), "wb") as f:
            f.write(font[tag].compile(font))
    return 0


def main():
    if sys.argv[1] == "--build":
        return build(sys.argv[2], sys.argv[3])
    failures = 0
    for line in open(sys.argv[1]):
        if not line.strip():
            continue
        tag, original, rewritten, mapfile, mode = line.split()
        try:
            problem = check(tag, original, rewritten, mapfile, mode)
        except Exception as e:  # fontTools' own failure to read the table
            problem = "fontTools fails: %s: %s" % (type(e).__name__, e)
        if problem:
            failures += 1
            print("%s %s (%s): %s" % (tag, rewritten, mode, problem))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
