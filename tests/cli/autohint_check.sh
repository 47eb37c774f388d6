#!/usr/bin/env bash
# tsytool autohint takes the ttfautohint program's option names (short,
# long, with "="): on the same de-hinted font both give the same fpgm, prep,
# cvt, gasp and glyph programs, as fontTools reads them. Wrong options are
# usage errors (exit 2).
#   autohint_check.sh TSYTOOL FONT
set -u
tool=$1 font=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
ttfautohint --dehint "$font" "$tmp/in.ttf" || { echo "FAIL ttfautohint --dehint"; exit 1; }
"$tool" autohint "$tmp/in.ttf" "$tmp/ours.ttf" -l 9 --hinting-range-max=40 -G 0 -a nqs -D latn --no-info 2>"$tmp/err" ||
  { echo "FAIL tsytool autohint: $(cat "$tmp/err")"; exit 1; }
ttfautohint -l 9 -r 40 -G 0 -a nqs -D latn -n "$tmp/in.ttf" "$tmp/theirs.ttf" || { echo "FAIL ttfautohint"; exit 1; }
/usr/bin/python3 - "$tmp/ours.ttf" "$tmp/theirs.ttf" "$tmp/in.ttf" <<'PY' || fail=1
import sys
from fontTools.ttLib import TTFont
ours, theirs = TTFont(sys.argv[1]), TTFont(sys.argv[2])
bad = [t for t in ("fpgm", "prep", "cvt ", "gasp") if ours.reader[t] != theirs.reader[t]]
def code(font, name):
    glyph = font["glyf"][name]
    return glyph.program.getBytecode() if hasattr(glyph, "program") else b""
glyphs = [g for g in theirs.getGlyphOrder() if code(ours, g) != code(theirs, g)]
for t in bad: print("FAIL table", t, "differs")
if glyphs: print("FAIL", len(glyphs), "glyph programs differ, first", glyphs[0])
# --no-info leaves the version strings as they came in.
version = lambda f: sorted(n.toUnicode() for n in TTFont(f)["name"].names if n.nameID == 5)
changed = version(sys.argv[1]) != version(sys.argv[3])
if changed: print("FAIL --no-info changed the version string:", version(sys.argv[1])[0])
print("ok: tables and %d glyph programs as ttfautohint's" % len(theirs.getGlyphOrder()))
sys.exit(1 if bad or glyphs or changed else 0)
PY
for bad in "--hinting-limit" "-a qq" "--stem-width-mode=xyz" "-l 1" "--frobnicate"; do
  # shellcheck disable=SC2086  # the option's words split on purpose
  "$tool" autohint "$tmp/in.ttf" "$tmp/x.ttf" $bad 2>/dev/null
  status=$?
  [ "$status" -eq 2 ] || { echo "FAIL tsytool autohint $bad: exit $status, not 2"; fail=1; }
done
[ ! -e "$tmp/x.ttf" ] || { echo "FAIL a refused run wrote its output"; fail=1; }
exit $fail
