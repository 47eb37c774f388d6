#!/usr/bin/env bash
# tsytool names --generate on real fonts: OTS accepts the result, fontTools
# finds no duplicate glyph names (it would rename them "name#1") and reads the
# names a mapping gives.
set -u
tool=$1; shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
for font in "$@"; do
  [ -f "$font" ] || continue
  out="$tmp/$(basename "$font")"
  if ! "$tool" names "$font" "$out" --generate; then echo "FAIL names on $font"; fail=1; continue; fi
  ots-sanitize "$out" "$tmp/ots.ttf" >/dev/null || { echo "FAIL ots-sanitize rejects names of $font"; fail=1; }
  /usr/bin/python3 - "$out" <<'PY' || { echo "FAIL fontTools check of $font"; fail=1; }
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
order = f.getGlyphOrder()
dups = [n for n in order if '#' in n]
if dups:
    sys.exit("duplicate names: %s" % dups[:5])
best = f['cmap'].getBestCmap()
if best.get(0x41) != 'A':
    sys.exit("U+0041 is named %s" % best.get(0x41))
PY
done
exit $fail
