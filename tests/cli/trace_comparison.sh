#!/usr/bin/env bash
# Our tracing beside potrace (Debian's, for comparison only) on the same
# FreeType-rendered glyphs, with the font's own glyph for scale. Prints the
# table; checks only that both tracers give an outline and that ours stays
# within FACTOR times the points of the font's own glyph.
#   trace_comparison.sh RENDER TSYTOOL FONT [FACTOR]
set -u
render=$1 tool=$2 font=$3 factor=${4:-3}
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
printf '%-5s %12s %12s %22s\n' char "font points" "our points" "potrace curves+lines"
for char in a g O @ '&'; do
  code=$(printf '%d' "'$char")
  gid=$(/usr/bin/python3 -c "
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1]); print(f.getGlyphID(f.getBestCmap()[int(sys.argv[2])]))" "$font" "$code")
  own=$("$tool" glyph "$font" "$gid" | grep -c ' o[nf]f*$')
  "$render" "$font" "$code" 200 "$tmp/glyph.bmp" || { echo "FAIL rendering $char"; fail=1; continue; }
  # Traced into the space glyph, which is empty.
  space=$(/usr/bin/python3 -c "
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1]); print(f.getGlyphID(f.getBestCmap()[32]))" "$font")
  ours=0
  if "$tool" trace "$font" "$space" "$tmp/glyph.bmp" "$tmp/traced.ttf" >/dev/null 2>"$tmp/err"; then
    ours=$("$tool" glyph "$tmp/traced.ttf" "$space" | grep -c ' o[nf]f*$')
  else
    echo "FAIL tsytool trace $char:"; cat "$tmp/err"; fail=1
  fi
  potrace -b svg -o "$tmp/glyph.svg" "$tmp/glyph.bmp" || { echo "FAIL potrace $char"; fail=1; continue; }
  read -r curves lines < <(/usr/bin/python3 "$here/potrace_segments.py" "$tmp/glyph.svg")
  printf '%-5s %12d %12d %15d + %d\n' "$char" "$own" "$ours" "$curves" "$lines"
  if [ "$ours" -eq 0 ] || [ $((curves + lines)) -eq 0 ]; then echo "FAIL an empty trace of $char"; fail=1; fi
  if [ "$ours" -gt $((own * factor)) ]; then echo "FAIL ours has more than $factor times the font's points for $char"; fail=1; fi
done
exit "$fail"
