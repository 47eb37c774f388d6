#!/usr/bin/python3
"""Checks a renumbering of tables kept as bytes with fontTools, which nobody
here wrote.

It also puts each set of tables into a font of empty glyphs built by
fontTools and runs ots-sanitize (when installed) on both: every complaint
about the renumbered font must be one the old font had too. With
TSY_SHOW_OTS=FILE set, ots' output for every font is appended to FILE, to see
what it checked.

DIR holds map.txt (line 1: the new index of each old glyph, -1 for deleted;
line 2: the new glyph count), old/ and new/ with one file per table (tag with
blanks as '_'; 'cmapsub' is a lone cmap subtable). Both sets are decompiled
with glyph names that follow the glyphs (old glyph g is 'g<g>' before and
after; an inserted glyph is 'ins<n>'), so every glyph's data must read the
same by name. Prints what differs and exits 1; exits 0 when all agree.
"""
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.sfnt import SFNTReader, SFNTWriter

from fontTools.misc.xmlWriter import XMLWriter
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import otTables


def load(folder, names):
    font = TTFont()
    font.setGlyphOrder(names)
    maxp = newTable("maxp")
    maxp.numGlyphs = len(names)
    maxp.tableVersion = 0x5000
    font["maxp"] = maxp
    raw = {p.stem.replace("_", " "): p.read_bytes() for p in sorted(folder.glob("*.bin"))}
    if "cmapsub" in raw:
        sub = raw.pop("cmapsub")
        raw["cmap"] = struct.pack(">HHHHL", 0, 1, 0, 5, 12) + sub
    # Headers first: vmtx reads vhea's count, EBDT reads EBLC, CBDT CBLC.
    order = sorted(raw, key=lambda t: (t not in ("vhea", "EBLC", "CBLC"), t))
    for tag in order:
        table = newTable(tag)
        table.decompile(raw[tag], font)
        font[tag] = table
    return font


def paint_tree(colr, paint):
    """A paint as nested tuples, layers expanded, glyphs by name."""
    if paint.Format == otTables.PaintFormat.PaintColrLayers:
        layers = colr.LayerList.Paint[paint.FirstLayerIndex : paint.FirstLayerIndex + paint.NumLayers]
        return ("layers", tuple(paint_tree(colr, p) for p in layers))
    fields = []
    for key, value in sorted(vars(paint).items()):
        if isinstance(value, otTables.Paint):
            value = paint_tree(colr, value)
        elif hasattr(value, "__dict__"):
            value = repr(sorted((k, repr(v)) for k, v in vars(value).items()))
        fields.append((key, value))
    return tuple(fields)


def names_in(tree):
    return set(re.findall(r"'(g\d+|ins\d+)'", repr(tree)))


SVG_ID = re.compile(r"""(?<=["'#])glyph(\d+)(?=["')])""")


def facts(font, svg_name):
    """Glyph-keyed facts of every table: {(table, key...): value}. svg_name
    gives what a glyph number inside an SVG document stands for."""
    out = {}
    if "vmtx" in font:
        for name, m in font["vmtx"].metrics.items():
            out[("vmtx", name)] = tuple(m)
    if "hdmx" in font:
        for ppem, widths in font["hdmx"].hdmx.items():
            for name in font.getGlyphOrder():
                out[("hdmx", ppem, name)] = widths[name]
    if "LTSH" in font:
        for name, v in font["LTSH"].yPels.items():
            out[("LTSH", name)] = v
    if "VORG" in font:
        out[("VORG", "default")] = font["VORG"].defaultVertOriginY
        for name, v in font["VORG"].VOriginRecords.items():
            out[("VORG", name)] = v
    if "COLR" in font:
        colr = font["COLR"]
        if colr.version == 0:
            for name, layers in colr.ColorLayers.items():
                out[("COLR", name)] = tuple((l.name, l.colorID) for l in layers)
        else:
            t = colr.table
            if t.BaseGlyphList:
                for rec in t.BaseGlyphList.BaseGlyphPaintRecord:
                    out[("COLRv1", rec.BaseGlyph)] = paint_tree(t, rec.Paint)
            if t.ClipList:
                for name, box in t.ClipList.clips.items():
                    out[("clip", name)] = repr(sorted(vars(box).items()))
    if "SVG " in font:
        order = font.getGlyphOrder()
        last = -1
        for doc in font["SVG "].docList:
            data, start, end = doc[0], doc[1], doc[2]
            if start <= last:
                out[("SVG order",)] = "records overlap or are unsorted"
            last = end
            if isinstance(data, bytes):
                data = data.decode("utf-8")
            data = SVG_ID.sub(lambda m: svg_name(int(m.group(1))), data)
            for gid in range(start, end + 1):
                out[("SVG", order[gid])] = data
    if "sbix" in font:
        for ppem, strike in font["sbix"].strikes.items():
            for name, g in strike.glyphs.items():
                if g.graphicType is None:
                    continue
                ref = g.referenceGlyphName if g.graphicType == "dupe" else g.imageData
                out[("sbix", ppem, name)] = (g.graphicType, g.originOffsetX, g.originOffsetY, ref)
    for loc, dat in (("EBLC", "EBDT"), ("CBLC", "CBDT")):
        if dat not in font:
            continue
        for strike, glyphs in zip(font[loc].strikes, font[dat].strikeData):
            ppem = strike.bitmapSizeTable.ppemX
            last = -1
            for sub in strike.indexSubTables:
                if sub.firstGlyphIndex <= last:
                    out[(loc, ppem, "order")] = "index subtables overlap or are unsorted"
                last = sub.lastGlyphIndex
            for name, g in glyphs.items():
                g.ensureDecompiled()
                if hasattr(g, "componentArray"):
                    image = tuple((c.name, c.xOffset, c.yOffset) for c in g.componentArray)
                else:
                    image = g.imageData
                metrics = repr(sorted(vars(g.metrics).items())) if hasattr(g, "metrics") else None
                out[(dat, ppem, name)] = (image, metrics)
    if "kern" in font:
        for i, sub in enumerate(font["kern"].kernTables):
            for pair, v in getattr(sub, "kernTable", {}).items():
                out[("kern", i, pair)] = v
    if "cmap" in font:
        sub = font["cmap"].tables[0]
        if sub.format == 14:
            for vs, maps in sub.uvsDict.items():
                for uni, name in maps:
                    out[("uvs", vs, uni)] = name
        elif hasattr(sub, "cmap"):
            for code, name in sub.cmap.items():
                out[("cmap", code)] = name
    return out


def expected(before, deleted, inserted_names):
    """What the renumbered tables must say, from the old facts."""
    exp = {}
    dropped_colr = {k[1] for k in before if k[0] == "COLRv1" and (k[1] in deleted or names_in(before[k]) & deleted)}
    changed = True
    while changed:  # a color glyph drawing a dropped color glyph goes too
        changed = False
        for k, tree in before.items():
            if k[0] == "COLRv1" and k[1] not in dropped_colr and names_in(tree) & dropped_colr:
                dropped_colr.add(k[1])
                changed = True
    for key, value in before.items():
        kind = key[0]
        if any(isinstance(part, str) and part in deleted for part in key[1:]):
            continue
        if kind == "kern" and (key[2][0] in deleted or key[2][1] in deleted):
            continue
        if kind in ("uvs", "cmap") and value in deleted:
            continue
        if kind == "COLR":
            value = tuple(l for l in value if l[0] not in deleted)
            if not value:
                continue
        if kind == "COLRv1" and key[1] in dropped_colr:
            continue
        if kind == "sbix" and value[0] == "dupe" and value[3] in deleted:
            continue
        if kind in ("EBDT", "CBDT") and isinstance(value[0], tuple) and any(c[0] in deleted for c in value[0]):
            continue
        exp[key] = value
    # What an inserted glyph gets.
    heights = Counter(v[0] for k, v in before.items() if k[0] == "vmtx")
    if heights:
        common = min(h for h, c in heights.items() if c == max(heights.values()))
        for name in inserted_names:
            exp[("vmtx", name)] = (common, 0)
    for ppem in {k[1] for k in before if k[0] == "hdmx"}:
        for name in inserted_names:
            exp[("hdmx", ppem, name)] = 0
    if any(k[0] == "LTSH" for k in before):
        for name in inserted_names:
            exp[("LTSH", name)] = 1
    return exp


def with_subtable(cmap, sub):
    """cmap with sub added as a Unicode variation sequences subtable (0, 5)."""
    count = struct.unpack(">H", cmap[2:4])[0]
    records = [struct.unpack(">HHL", cmap[4 + 8 * i : 12 + 8 * i]) for i in range(count)]
    records = [(p, e, o + 8) for p, e, o in records] + [(0, 5, len(cmap) + 8)]
    head = cmap[:2] + struct.pack(">H", count + 1) + b"".join(struct.pack(">HHL", *r) for r in sorted(records))
    return head + cmap[4 + 8 * count :] + sub


def font_with(count, folder):
    """A TrueType font of count empty glyphs with the tables of folder."""
    names = [".notdef"] + ["glyph%d" % g for g in range(1, count)]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x41: names[-1]})
    fb.setupGlyf({name: TTGlyphPen(None).glyph() for name in names})
    fb.setupHorizontalMetrics({name: (500, 0) for name in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Renumbered", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    # hdmx is only allowed with instructions that may change advances.
    fb.updateHead(flags=fb.font["head"].flags | 0x14)
    if (folder / "COLR.bin").exists():  # COLR reads its colors from CPAL
        fb.setupCPAL([[(1.0, 0.0, 0.0, 1.0), (0.0, 1.0, 0.0, 1.0), (0.0, 0.0, 1.0, 1.0)]])
    base = io.BytesIO()
    fb.save(base)
    reader = SFNTReader(io.BytesIO(base.getvalue()))
    tables = {tag: reader[tag] for tag in reader.keys()}
    for path in folder.glob("*.bin"):
        tag = path.stem.replace("_", " ")
        if tag == "cmapsub":
            tables["cmap"] = with_subtable(tables["cmap"], path.read_bytes())
        else:
            tables[tag] = path.read_bytes()
    out = io.BytesIO()
    writer = SFNTWriter(out, len(tables), b"\0\1\0\0")
    for tag in sorted(tables):
        writer[tag] = tables[tag]
    writer.close()
    return out.getvalue()


def ots_complaints(count, folder):
    with tempfile.TemporaryDirectory() as work:
        source, target = Path(work) / "in.ttf", Path(work) / "out.ttf"
        source.write_bytes(font_with(count, folder))
        run = subprocess.run(["ots-sanitize", str(source), str(target)], capture_output=True, text=True)
        if os.environ.get("TSY_SHOW_OTS"):
            open(os.environ["TSY_SHOW_OTS"], "a").write("ots on %s %s: %r\n" % (folder.name, sorted(p.stem for p in folder.glob("*.bin")), run.stderr))
        return set(run.stderr.splitlines()) | ({"ots-sanitize failed"} if run.returncode else set())


def main():
    folder = Path(sys.argv[1])
    lines = (folder / "map.txt").read_text().split("\n")
    old_to_new = [int(x) for x in lines[0].split()]
    new_count = int(lines[1])
    old_names = ["g%d" % g for g in range(len(old_to_new))]
    new_names = ["ins%d" % n for n in range(new_count)]
    for g, n in enumerate(old_to_new):
        if n >= 0:
            new_names[n] = "g%d" % g
    deleted = {"g%d" % g for g, n in enumerate(old_to_new) if n < 0}
    inserted = [n for n in new_names if n.startswith("ins")]
    # Inside SVG documents an id names a glyph by number; both sides must
    # name the same glyphs, and a deleted glyph's id stays out of the way.
    def old_svg(n):
        return "deleted-glyph%d" % n if "g%d" % n in deleted else "g%d" % n

    def new_svg(n):
        return new_names[n] if n < len(new_names) else "glyph%d" % n

    before = facts(load(folder / "old", old_names), old_svg)
    after = facts(load(folder / "new", new_names), new_svg)
    if not before:
        print("fontTools read no glyph data from the old tables")
        return 1
    want = expected(before, deleted, inserted)
    bad = 0
    for key in sorted(set(want) | set(after), key=repr):
        if want.get(key) != after.get(key):
            bad += 1
            if bad <= 20:
                print("differs at %r: expected %r, got %r" % (key, want.get(key), after.get(key)))
    # A font of empty glyphs stands in for the real one; past a few
    # thousand glyphs fontTools cannot build it (and the check would be slow).
    if shutil.which("ots-sanitize") and max(len(old_to_new), new_count) <= 20000:
        for complaint in sorted(ots_complaints(new_count, folder / "new") - ots_complaints(len(old_to_new), folder / "old")):
            bad += 1
            print("ots-sanitize on the renumbered tables: " + complaint)
    if bad:
        print("%d differences" % bad)
        return 1
    print("agree on %d facts" % len(after))
    return 0


if __name__ == "__main__":
    sys.exit(main())
