#!/usr/bin/python3
"""Checks transformed outlines against fontTools' TransformPointPen.

usage: transformpen_check.py FONT RESULTS

RESULTS holds one line per simple glyph: the feature ("move DX DY",
"scale SX SY PX PY", "rotate DEGREES PX PY" or "skew H V PX PY") on its own
line first, then "GID/LSB x,y,on x,y,on ..." with the program's rounded points
and the glyph's left side bearing after the feature. fontTools draws the
original glyph through the same matrix and moves it sideways so that its
left edge is at that bearing (the glyph keeps its bearing; its origin is
x = 0 of the points); coordinates are rounded as the program rounds (to 4
decimals, then halves up).
"""
import math
import sys

from fontTools.misc.transform import Transform
from fontTools.pens.recordingPen import RecordingPointPen
from fontTools.pens.transformPen import TransformPointPen
from fontTools.ttLib import TTFont


def round_half_up(v):
    return int(math.floor(round(v, 4) + 0.5))


def matrix(feature, pivot):
    kind, *values = feature
    v = [float(x) for x in values]
    if kind == "move":
        return Transform().translate(v[0], v[1])
    if kind == "scale":
        return Transform().translate(v[2], v[3]).scale(v[0], v[1]).translate(-v[2], -v[3])
    if kind == "rotate":
        a = math.radians(v[0])
        # Positive angles turn clockwise.
        return Transform().translate(v[1], v[2]).rotate(-a).translate(-v[1], -v[2])
    if kind == "skew":
        h, k = v[0] / 100, v[1] / 100
        px, py = pivot
        return Transform(1, -k, h, 1, -h * py, k * px)
    raise SystemExit("unknown feature " + kind)


def main():
    font = TTFont(sys.argv[1])
    glyf = font["glyf"]
    order = font.getGlyphOrder()
    lines = open(sys.argv[2]).read().splitlines()
    feature = lines[0].split()
    bad = 0
    checked = 0
    for line in lines[1:]:
        head, *points = line.split(" ")
        gid, pivot = head.split("@") if "@" in head else (head, None)
        gid, lsb = gid.split("/")
        pivot = tuple(float(x) for x in pivot.split(",")) if pivot else None
        glyph = glyf[order[int(gid)]]
        pen = RecordingPointPen()
        glyph.drawPoints(TransformPointPen(pen, matrix(feature, pivot)), glyf)
        placed = [(args[0], args[1]) for op, args, kwargs in pen.value if op == "addPoint"]
        shift = float(lsb) - min(x for (x, y), segment in placed)
        expected = []
        for (x, y), segment in placed:
            expected.append("%d,%d,%d" % (round_half_up(x + shift), round_half_up(y), 0 if segment is None else 1))
        checked += 1
        if expected != points:
            bad += 1
            if bad <= 5:
                print("glyph %s (%s): expected %s got %s" % (gid, order[int(gid)], expected[:6], points[:6]))
    print("%d glyphs checked, %d differ" % (checked, bad))
    return 1 if bad or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
