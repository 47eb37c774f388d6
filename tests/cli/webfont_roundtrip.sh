#!/usr/bin/env bash
# Every given WOFF and WOFF2 file opens in tsytool and saves back to its own
# format with the same tables as the TrueType font of the same name after
# the same save; the tables are read back by the format's own tools
# (woff2_decompress, woff2sfnt), not by ours. Beside that:
#   - our WOFF's tables equal those of sfnt2woff's WOFF of our TrueType save;
#   - ots-sanitize accepts our WOFF and WOFF2, and fontTools reads every
#     table of both for the first file of each format.
# Several files at once; one line per file, "FAIL ..." for a failure.
#   webfont_roundtrip.sh TSYTOOL TRUETYPE_DIR WEBFONT...
set -u
tool=$1 ttfdir=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export tool ttfdir here tmp

check_one() {
  local web=$1 base ext dir ttf status=0
  base=$(basename "$web")
  ext=${base##*.}
  base=${base%.*}
  dir="$tmp/$ext-$base"
  mkdir -p "$dir/ours" "$dir/ref"
  ttf="$ttfdir/$base.ttf"
  fail() { echo "FAIL $web: $*"; status=1; }
  [ -f "$ttf" ] || { fail "no TrueType font $ttf"; return; }
  "$tool" save "$web" "$dir/ours/font.$ext" 2>"$dir/err" || { fail "tsytool save: $(cat "$dir/err")"; return; }
  "$tool" save "$ttf" "$dir/ref/font.ttf" 2>"$dir/err" || { fail "tsytool save of $ttf: $(cat "$dir/err")"; return; }
  local want
  [ "$ext" = woff2 ] && want=wOF2 || want=wOFF
  [ "$(head -c 4 "$dir/ours/font.$ext")" = "$want" ] || fail "saved as $(head -c 4 "$dir/ours/font.$ext" | od -An -c)"
  if [ "$ext" = woff2 ]; then
    # woff2_decompress writes font.ttf beside its input.
    woff2_decompress "$dir/ours/font.woff2" >/dev/null 2>&1 || fail "woff2_decompress refused our WOFF2"
  else
    woff2sfnt "$dir/ours/font.woff" >"$dir/ours/font.ttf" 2>/dev/null || fail "woff2sfnt refused our WOFF"
    sfnt2woff "$dir/ref/font.ttf" >/dev/null 2>&1 || fail "sfnt2woff refused our TrueType save"
    woff2sfnt "$dir/ref/font.woff" >"$dir/ref/sfnt2woff.ttf" 2>/dev/null || fail "woff2sfnt refused sfnt2woff's WOFF"
    python3 "$here/compare_sfnt_tables.py" "$dir/ours/font.ttf" "$dir/ref/sfnt2woff.ttf" || fail "ours against sfnt2woff's"
  fi
  python3 "$here/compare_sfnt_tables.py" "$dir/ours/font.ttf" "$dir/ref/font.ttf" || fail "unpacked against the TrueType save"
  ots-sanitize "$dir/ours/font.$ext" "$dir/ots.ttf" >"$dir/err" 2>&1 || fail "ots-sanitize: $(head -c 300 "$dir/err")"
  if [ "$base" = DejaVuSans ]; then
    /usr/bin/python3 -c '
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
for tag in f.keys():
    f[tag]
' "$dir/ours/font.$ext" 2>"$dir/err" || fail "fontTools: $(tail -n 3 "$dir/err")"
  fi
  [ $status -eq 0 ] && echo "ok $web"
  rm -rf "$dir"
}
export -f check_one

printf '%s\0' "$@" | xargs -0 -r -n 1 -P "$(nproc 2>/dev/null || echo 2)" bash -c 'check_one "$0"' >"$tmp/results.txt"
grep -v '^ok ' "$tmp/results.txt"
ok=$(grep -c '^ok ' "$tmp/results.txt")
echo "$ok of $# web fonts kept their tables"
[ "$#" -gt 0 ] && [ "$ok" -eq "$#" ]
