#!/usr/bin/env bash
# The generated sample font against what nobody here wrote: FreeType (every
# glyph renders, names and metrics), OTS, fontTools (every glyph decodes and
# names match), and our own validation finds nothing.
#   sample_font_check.sh FREETYPE_CHECK TSYTOOL SAMPLES.ttf
set -u
check=$1 tool=$2 font=$3
fail=0
"$check" "$font" || fail=1
ots-sanitize "$font" >/dev/null || { echo "FAIL ots-sanitize rejects $font"; fail=1; }
/usr/bin/python3 - "$font" <<'PY' || fail=1
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
order = font.getGlyphOrder()
glyf = font["glyf"]
bad = [n for n in order if glyf[n].numberOfContours < 1]
if bad or len(set(order)) != len(order) or order[0] != ".notdef":
    print("FAIL fontTools:", bad or order)
    sys.exit(1)
print("fontTools reads %d glyphs, units per em %d" % (len(order), font["head"].unitsPerEm))
PY
report=$("$tool" validate "$font" 2>/dev/null)
status=$?
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
  echo "FAIL tsytool validate (exit $status):"; echo "$report"; fail=1
fi
[ "$fail" -eq 0 ] && echo "the sample font passes every check"
exit "$fail"
