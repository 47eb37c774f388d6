#!/usr/bin/env bash
# tsytool kern --set puts a pair where applications read it: in a GPOS font
# hb-shape then applies the new value, every other text shapes as before,
# OTS accepts the font and fontTools compiles every table. Bad values and
# unknown glyphs are refused without writing OUT.
set -u
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
py=/usr/bin/python3
fail=0
say() { echo "FAIL $*"; fail=1; }
command -v hb-shape >/dev/null || { echo "skip: hb-shape not installed"; exit 0; }

corpus=("The quick brown fox jumps over the lazy dog." "WAVE Tokyo LT Yes, P.J. Vogel" "ffi fl Te Ty Wa Yo"
  "Ελληνικά: Γράμματα, ΤΑΥ ΓΑ Ψ" "Съешь же ещё этих мягких французских булок" "ГА ТА Ту УА Гд"
  "AVA Avatar VAV" "1,234.56 (x) [y] «z»")

shape() { hb-shape "$1" "$2" 2>&1; }

check_font() {  # check_font FONT LEFT RIGHT VALUE ORIGINAL_LEFT_ADVANCE
  local font=$1 left=$2 right=$3 value=$4 advance=$5
  local name; name=$(basename "$font" .ttf)
  [ -f "$font" ] || { echo "skip $name: not installed"; return; }
  "$tool" save "$font" "$tmp/$name-base.ttf" || { say "$name: save"; return; }
  "$tool" kern "$font" "$tmp/$name.ttf" --set "$left" "$right" "$value" 2>"$tmp/err" ||
    { say "$name: kern --set: $(cat "$tmp/err")"; return; }
  local out; out=$(hb-shape --no-glyph-names --no-clusters "$tmp/$name.ttf" "AV")
  local want="+$((advance + value))|"
  [[ $out == *"$want"* ]] || say "$name: AV shapes as $out, wanted A advancing $((advance + value))"
  ots-sanitize "$tmp/$name-base.ttf" >/dev/null 2>&1 && {
    ots-sanitize "$tmp/$name.ttf" >"$tmp/ots" 2>&1 || say "$name: ots-sanitize: $(tail -3 "$tmp/ots")"
  }
  $py - "$tmp/$name.ttf" <<'PY' || say "$name: fontTools cannot compile every table"
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
for tag in f.keys():
    if tag != "GlyphOrder":
        f[tag].compile(f)
PY
  # Every text shapes as before, except where A meets V.
  for text in "${corpus[@]}"; do
    local a b
    a=$(shape "$tmp/$name-base.ttf" "$text")
    b=$(shape "$tmp/$name.ttf" "$text")
    if [[ $text == *AV* ]]; then
      [ "$a" != "$b" ] || say "$name: \"$text\" did not change"
    else
      [ "$a" = "$b" ] || say "$name: \"$text\" shapes as $b, was $a"
    fi
  done
}

# The A advance before V, without kerning, from each font's hmtx.
check_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf A V -150 1401
check_font /usr/share/fonts/truetype/freefont/FreeSerif.ttf U+0041 U+0056 -150 \
  "$($py -c "from fontTools.ttLib import TTFont; f=TTFont('/usr/share/fonts/truetype/freefont/FreeSerif.ttf'); print(f['hmtx'][f.getBestCmap()[65]][0])" 2>/dev/null)"
check_font /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf A V -77 \
  "$($py -c "from fontTools.ttLib import TTFont; f=TTFont('/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'); print(f['hmtx']['A'][0])" 2>/dev/null)"

dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f $dejavu ]; then
  # Deleting the pair again brings back the class value: the text shapes
  # exactly as the original.
  "$tool" kern "$tmp/DejaVuSans.ttf" "$tmp/del.ttf" --delete A V || say "kern --delete"
  [ "$(shape "$tmp/del.ttf" "AVATAR")" = "$(shape $dejavu "AVATAR")" ] || say "delete: $(shape "$tmp/del.ttf" AVATAR)"
  # Greek text kerns through a lookup Latin text also applies after its
  # own: a Greek pair reaches Greek text, and Latin text keeps its kerning.
  "$tool" kern $dejavu "$tmp/grek.ttf" --set U+03A4 U+0391 -120 || say "kern --set Tau Alpha"
  [[ $(shape "$tmp/grek.ttf" "ΤΑ") == *"Tau=0+1131|"* ]] || say "Greek pair: $(shape "$tmp/grek.ttf" "ΤΑ")"
  for text in "${corpus[@]}"; do
    [[ $text == *ΤΑ* ]] && continue
    [ "$(shape "$tmp/grek.ttf" "$text")" = "$(shape $dejavu "$text")" ] || say "Greek pair changed \"$text\""
  done
  # The kern table asked for: applications keep using GPOS.
  "$tool" kern $dejavu "$tmp/kt.ttf" --set A V -500 --table kern || say "kern --table kern"
  [ "$(shape "$tmp/kt.ttf" "AV")" = "$(shape $dejavu "AV")" ] || say "--table kern changed the shaping"
  $py -c "
from fontTools.ttLib import TTFont
f = TTFont('$tmp/kt.ttf')
assert any(t.kernTable.get(('A', 'V')) == -500 for t in f['kern'].kernTables)" || say "--table kern: pair not in the kern table"
  # Refused: beyond 16 bits, unknown glyphs, a table that is not there.
  for args in "--set A V 32768" "--set A V -40000" "--set A nosuchglyph 5" "--set U+E000 V 5" "--set A V x"; do
    rm -f "$tmp/bad.ttf"
    # shellcheck disable=SC2086
    "$tool" kern $dejavu "$tmp/bad.ttf" $args 2>"$tmp/err" && say "kern $args accepted"
    [ -s "$tmp/err" ] || say "kern $args: no message"
    [ -e "$tmp/bad.ttf" ] && say "kern $args wrote OUT"
  done
  grep -q "out of range" <("$tool" kern $dejavu "$tmp/bad.ttf" --set A V 32768 2>&1) || say "no range message"
fi
exit $fail
