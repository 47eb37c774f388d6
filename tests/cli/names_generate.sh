#!/usr/bin/env bash
# tsytool names --generate on real fonts: OTS accepts the result, fontTools
# finds no duplicate glyph names (it would rename them "name#1") and reads the
# names a mapping gives, and every glyph no mapping reaches keeps its name.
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
  /usr/bin/python3 - "$out" "$font" <<'PY' || { echo "FAIL fontTools check of $font"; fail=1; }
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
src = TTFont(sys.argv[2])
# Glyphs no mapping reaches keep the names the font gave them; glyph 0 is .notdef.
mapped = {g for t in src['cmap'].tables for g in t.cmap.values()}
old_order = src.getGlyphOrder()
lost = [(i, n) for i, n in enumerate(old_order) if n not in mapped and f.getGlyphOrder()[i] != n]
if lost:
    sys.exit("%d unmapped names lost: %s" % (len(lost), lost[:5]))
if f.getGlyphOrder()[0] != '.notdef':
    sys.exit("glyph 0 is %s" % f.getGlyphOrder()[0])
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
