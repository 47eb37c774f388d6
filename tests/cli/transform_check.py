#!/usr/bin/python3
"""Transformation programs run by tsytool over whole fonts, read back by
fontTools and checked by ots-sanitize:

- "Width 1000" then "Center Glyph" over DejaVu Sans: every advance is 1000,
  every outline's left edge equals its lsb, and every composite keeps the
  placement of its parts (its flattened points move together, by one amount).
- "Bold 25, 20" over DejaVu Sans, Liberation Serif and FreeSerif: no simple
  glyph grows past its box widened by four times the amount. A corner moves
  along its mitre, whose length is limited to four times the larger of the
  two amounts, so that is the margin on every side.

Usage: transform_check.py TSYTOOL
"""
import os
import shutil
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD_FONTS = [DEJAVU, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
              "/usr/share/fonts/truetype/freefont/FreeSerif.ttf"]

CENTER = """<?xml version="1.0" encoding="ISO-8859-1"?>
<DATA>
  <TransformScript>
    <MetricsWidth>
      <Width>1000</Width>
      <Adjust>0</Adjust>
    </MetricsWidth>
    <MetricsCenterGlyph>
    </MetricsCenterGlyph>
  </TransformScript>
</DATA>
"""

BOLD = """<?xml version="1.0" encoding="ISO-8859-1"?>
<DATA>
  <TransformScript>
    <EffectsBold>
      <Horizontal>25</Horizontal>
      <Vertical>20</Vertical>
    </EffectsBold>
  </TransformScript>
</DATA>
"""

failures = []


def fail(text):
    failures.append(text)
    print("FAIL " + text)


def run(tool, font, program, folder, name):
    script = os.path.join(folder, name + ".xml")
    with open(script, "w", encoding="latin-1") as f:
        f.write(program)
    out = os.path.join(folder, name + ".ttf")
    result = subprocess.run([tool, "transform", font, script, out], capture_output=True, text=True)
    if result.returncode != 0:
        fail("%s on %s: tsytool exited with %d: %s" % (name, font, result.returncode, result.stderr.strip()))
        return None
    if shutil.which("ots-sanitize"):
        ots = subprocess.run(["ots-sanitize", out], capture_output=True, text=True)
        if ots.returncode != 0:
            fail("%s on %s: ots-sanitize rejects the result: %s" % (name, font, ots.stdout + ots.stderr))
    return out


def flat(font, name):
    glyf = font["glyf"]
    coords, _, _ = glyf[name].getCoordinates(glyf)
    return list(coords)


def check_center(tool, folder):
    out = run(tool, DEJAVU, CENTER, folder, "center")
    if not out:
        return
    before, after = TTFont(DEJAVU), TTFont(out)
    glyf, hmtx = after["glyf"], after["hmtx"]
    order = after.getGlyphOrder()
    composites = 0
    for name in order:
        advance, lsb = hmtx[name]
        if advance != 1000:
            fail("center: %s has the advance %d" % (name, advance))
        g = glyf[name]
        if g.numberOfContours != 0:
            g.recalcBounds(glyf)
            if g.xMin != lsb:
                fail("center: %s starts at %d, its lsb is %d" % (name, g.xMin, lsb))
        if g.isComposite():
            composites += 1
            old, new = flat(before, name), flat(after, name)
            if len(old) != len(new):
                fail("center: %s has %d points, had %d" % (name, len(new), len(old)))
                continue
            moves = {(n[0] - o[0], n[1] - o[1]) for o, n in zip(old, new)}
            if len(moves) > 1 or any(dy != 0 for _, dy in moves):
                fail("center: the parts of %s moved apart: %s" % (name, sorted(moves)[:4]))
    if composites < 100:
        fail("center: only %d composites in DejaVu Sans" % composites)


def check_bold(tool, folder):
    for font in BOLD_FONTS:
        if not os.path.exists(font):
            print("skip %s: not installed" % font)
            continue
        out = run(tool, font, BOLD, folder, "bold")
        if not out:
            continue
        before, after = TTFont(font), TTFont(out)
        gb, ga = before["glyf"], after["glyf"]
        checked = 0
        for name in before.getGlyphOrder():
            old, new = gb[name], ga[name]
            if old.numberOfContours <= 0 or new.numberOfContours <= 0:
                continue
            old.recalcBounds(gb)
            new.recalcBounds(ga)
            # The outline may move sideways with its new bearings: compare
            # widths and heights around the box's own left edge.
            grow_x = grow_y = 4 * max(25, 20)
            if (new.xMax - new.xMin) > (old.xMax - old.xMin) + 2 * grow_x or \
               new.yMin < old.yMin - grow_y or new.yMax > old.yMax + grow_y:
                fail("bold on %s: %s grows from %s to %s" % (os.path.basename(font), name,
                     (old.xMin, old.yMin, old.xMax, old.yMax), (new.xMin, new.yMin, new.xMax, new.yMax)))
            checked += 1
        print("%s: %d glyphs checked after Bold" % (os.path.basename(font), checked))


def main():
    tool = sys.argv[1]
    folder = tempfile.mkdtemp(prefix="tsy-transform-")
    try:
        check_center(tool, folder)
        check_bold(tool, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
