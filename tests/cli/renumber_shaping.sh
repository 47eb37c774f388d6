#!/usr/bin/env bash
# Glyph insertion, exchange and deletion through `tsytool edit` leave the
# shaping of real fonts unchanged (HarfBuzz, by glyph name and position),
# every result passes OTS when the font did, and fontTools reads every table.
# Deleting a ligature glyph removes exactly the rules that need it.
set -u
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
py=/usr/bin/python3
fail=0
say() { echo "FAIL $*"; fail=1; }

shape() {  # shape FONT TEXT
  # The OpenType shaper: Graphite tables have no renumberer and go.
  hb-shape --shapers=ot --no-clusters "$1" "$2" 2>&1
}

check_font() {  # check_font FONT TEXT...
  local font=$1; shift
  local name; name=$(basename "$font" .ttf)
  [ -f "$font" ] || { echo "skip $name: not installed"; return; }
  local base="$tmp/$name-base.ttf"
  "$tool" save "$font" "$base" || { say "$name: save"; return; }
  local count; count=$($py -c "from fontTools.ttLib import TTFont; print(TTFont('$base')['maxp'].numGlyphs)")
  local mid=$((count / 2))
  "$tool" edit "$base" "$tmp/$name-ins.ttf" --insert "$mid:3" 2>"$tmp/err" || { say "$name: insert: $(cat "$tmp/err")"; return; }
  "$tool" edit "$base" "$tmp/$name-swap.ttf" --swap "$((mid - 7)):$((mid + 11))" 2>"$tmp/err" ||
    { say "$name: swap: $(cat "$tmp/err")"; return; }
  # The glyphs inserted above are used by no rule: deleting them again must
  # leave the font shaping as it did.
  "$tool" edit "$tmp/$name-ins.ttf" "$tmp/$name-del.ttf" --delete "$mid-$((mid + 2))" 2>"$tmp/err" ||
    { say "$name: delete: $(cat "$tmp/err")"; return; }
  local ots_base=0
  ots-sanitize "$base" >/dev/null 2>&1 && ots_base=1
  for v in ins swap del; do
    local out="$tmp/$name-$v.ttf"
    for text in "$@"; do
      [ "$(shape "$base" "$text")" = "$(shape "$out" "$text")" ] ||
        say "$name $v: \"$text\" shapes as $(shape "$out" "$text"), was $(shape "$base" "$text")"
    done
    if [ $ots_base = 1 ]; then ots-sanitize "$out" >"$tmp/ots" 2>&1 || say "$name $v: ots-sanitize: $(tail -3 "$tmp/ots")"; fi
    $py - "$out" <<'PY' || say "$name $v: fontTools cannot read every table"
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
for tag in f.keys():
    if tag != "GlyphOrder":
        f[tag].compile(f) if hasattr(f[tag], "compile") else None
PY
    # No table may be missing except those nobody can renumber.
    local lost
    lost=$($py -c "
from fontTools.ttLib import TTFont
a, b = TTFont('$base'), TTFont('$out')
print(' '.join(sorted(set(a.keys()) - set(b.keys()) - {'Silf', 'Glat', 'Gloc', 'Feat', 'Sill'})))")
    [ -z "$lost" ] || say "$name $v: tables lost: $lost"
  done
}

check_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "office fly ﬃ" "Tessary: AVATAR Wa Te" "ḕ x̃ ŋ̊" "Ϊ́ ε̃ Ж"
check_font /usr/share/fonts/truetype/freefont/FreeSerif.ttf "office ffl" "AVATAR Wave" "נִקּוּד" "क्षत्रिय" "ÀǗ"
check_font /usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf "क्षत्रिय" "हिन्दी" "र्क्ष्म्य" "द्ध्र"
check_font /usr/share/fonts/truetype/scheherazade/Scheherazade-Regular.ttf "بِسْمِ ٱللَّهِ" "لا" "مُحَمَّد"

# Deleting DejaVu Sans' "fi" ligature glyph: "fi" comes apart, "ffi" keeps
# its own ligature, other text is unchanged.
dv=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f "$dv" ]; then
  "$tool" save "$dv" "$tmp/dv.ttf"
  fi_gid=$($py -c "from fontTools.ttLib import TTFont; f=TTFont('$tmp/dv.ttf'); print(f.getGlyphID(f.getBestCmap()[0xFB01]))")
  "$tool" edit "$tmp/dv.ttf" "$tmp/dv-nofi.ttf" --delete "$fi_gid" 2>"$tmp/err" || say "DejaVu delete fi: $(cat "$tmp/err")"
  [ "$(shape "$tmp/dv.ttf" "fi")" = "[fi+1290]" ] || say "DejaVu: fi was no ligature to begin with"
  got=$(shape "$tmp/dv-nofi.ttf" "fi")
  case "$got" in "[f+"*"|i+"*) ;; *) say "DejaVu without fi ligature shapes fi as $got" ;; esac
  [ "$(shape "$tmp/dv.ttf" "ffi")" = "$(shape "$tmp/dv-nofi.ttf" "ffi")" ] || say "DejaVu: ffi changed with the fi ligature"
  [ "$(shape "$tmp/dv.ttf" "AVATAR")" = "$(shape "$tmp/dv-nofi.ttf" "AVATAR")" ] || say "DejaVu: kerning changed"
fi
exit $fail
