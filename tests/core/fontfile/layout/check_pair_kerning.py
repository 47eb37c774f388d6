#!/usr/bin/python3
"""Compares the pair kerning of two fonts as fontTools reads them, glyph by
glyph name, whatever the subtables look like.

Usage: check_pair_kerning.py BEFORE.ttf AFTER.ttf [SAMPLES]

A lookup tries its pair subtables in order: the first that covers the first
glyph and, in format 1, has a record for the second glyph gives the value
(format 2 always has one). Compares the x advance of the first glyph of
every pair of SAMPLES random pairs (fixed seed) and of each glyph with its
neighbours by name, for every pair lookup. Prints the count of pair
subtables of AFTER's first pair lookup, then one line per difference; exits
1 if there is any.
"""
import random
import sys

from fontTools.ttLib import TTFont


def pair_lookups(font):
    out = []
    for lookup in font["GPOS"].table.LookupList.Lookup:
        subtables = [getattr(s, "ExtSubTable", s) for s in lookup.SubTable]
        if subtables and subtables[0].LookupType == 2:
            out.append(subtables)
    return out


class Kerning:
    def __init__(self, subtables):
        self.subtables = []
        for st in subtables:
            covered = set(st.Coverage.glyphs)
            if st.Format == 1:
                pairs = {}
                for first, ps in zip(st.Coverage.glyphs, st.PairSet):
                    for rec in ps.PairValueRecord:
                        pairs.setdefault((first, rec.SecondGlyph), getattr(rec.Value1, "XAdvance", 0) or 0)
                self.subtables.append((1, covered, pairs))
            else:
                rows = [[getattr(r.Value1, "XAdvance", 0) or 0 for r in rec.Class2Record] for rec in st.Class1Record]
                self.subtables.append((2, covered, (st.ClassDef1.classDefs, st.ClassDef2.classDefs, rows)))

    def value(self, first, second):
        for fmt, covered, data in self.subtables:
            if first not in covered:
                continue
            if fmt == 1:
                if (first, second) in data:
                    return data[(first, second)]
                continue
            class1, class2, rows = data
            c1, c2 = class1.get(first, 0), class2.get(second, 0)
            if c1 >= len(rows) or c2 >= len(rows[c1]):
                return None
            return rows[c1][c2]
        return None


def main():
    before, after = TTFont(sys.argv[1]), TTFont(sys.argv[2])
    samples = int(sys.argv[3]) if len(sys.argv) > 3 else 200000
    old, new = pair_lookups(before), pair_lookups(after)
    print("subtables", len(new[0]) if new else 0)
    if len(old) != len(new):
        print("pair lookups: %d before, %d after" % (len(old), len(new)))
        return 1
    names = sorted(set(before.getGlyphOrder()) & set(after.getGlyphOrder()))
    rng = random.Random(39)
    pairs = [(rng.choice(names), rng.choice(names)) for _ in range(samples)]
    pairs += [(a, b) for a, b in zip(names, names[1:])] + [(b, a) for a, b in zip(names, names[1:])]
    failures = 0
    for k, (a, b) in enumerate(zip(old, new)):
        ka, kb = Kerning(a), Kerning(b)
        for first, second in pairs:
            va, vb = ka.value(first, second), kb.value(first, second)
            if va != vb:
                failures += 1
                if failures <= 20:
                    print("lookup %d: %s %s kerned %s before, %s after" % (k, first, second, va, vb))
    if failures:
        print("%d pairs differ" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
