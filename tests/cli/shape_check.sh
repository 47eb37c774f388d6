#!/usr/bin/env bash
# `tsytool shape` sets every text exactly as hb-shape does with the same font
# file: the editor's tables, served to HarfBuzz one by one from the font
# object, must shape as the file on disk. Fonts with ligatures, marks,
# conjuncts and GPOS kerning (DejaVu Sans, FreeSerif, Lohit Devanagari) and
# a converted CJK font with 65,535 glyphs.
set -u
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
say() { echo "FAIL $*"; fail=1; }
command -v hb-shape >/dev/null || { echo "skip: hb-shape not installed"; exit 0; }

check() {  # check FONT [--script S] [--language L] [--features F] -- TEXT...
  local font=$1; shift
  local opts=()
  while [ "$1" != "--" ]; do opts+=("$1"); shift; done
  shift
  [ -f "$font" ] || { echo "skip $(basename "$font"): not installed"; return; }
  local hbopts=()
  for ((i = 0; i < ${#opts[@]}; i += 2)); do hbopts+=("${opts[i]}=${opts[i+1]}"); done
  for text in "$@"; do
    local want got
    want=$(hb-shape "${hbopts[@]}" "$font" "$text" 2>&1)
    got=$("$tool" shape "$font" "$text" "${opts[@]}" 2>&1)
    [ "$want" = "$got" ] || say "$(basename "$font") ${opts[*]} \"$text\": tsytool gives $got, hb-shape $want"
  done
}

dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
check $dejavu -- "AV" "AVATAR Wave" "To be, or not to be." "Ελληνικά κείμενα" "Съешь же ещё этих" \
  "ffi fl" $'e\u0301' "x̃̂ŋ̊" "العربية" "a	b" "" "A￿B" "ǅ🙂"
check $dejavu --features "-kern" -- "AVATAR"
check $dejavu --features "kern=0,liga" -- "AV fi"
check $dejavu --script Cyrl --language sr -- "бгдпт"
serif=/usr/share/fonts/truetype/freefont/FreeSerif.ttf
check $serif -- "ffi office" "Ǆ ǆ" "Vowel ëĕ" "שָׁלוֹם" "नमस्ते" "ÅVA"
check $serif --features "smcp,-liga" -- "Small Caps ffi"
lohit=/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf
check $lohit -- "नमस्ते" "क्षत्रिय" "हिन्दी" "र्क" "द्ध्र्य" "श्री"
check $lohit --language mr -- "ळ्ळ झ"
check $lohit --script Deva --features "-abvs" -- "क्ष"

cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
if [ -f $cjk ]; then
  "$tool" convert "$cjk#0" "$tmp/cjk.ttf" >/dev/null 2>"$tmp/err" || say "convert Noto Sans CJK: $(cat "$tmp/err")"
  check "$tmp/cjk.ttf" -- "漢字かなカナ한국어" "「東京」、" "AVA 123" "〜〜"
  check "$tmp/cjk.ttf" --features "vert" -- "（）「」"
  check "$tmp/cjk.ttf" --language ja --features "jp78" -- "辻逢"
  check "$tmp/cjk.ttf" --language ko -- "骨"
else
  echo "skip Noto Sans CJK: not installed"
fi

# Errors are told, not shaped around.
"$tool" shape $dejavu AV --features "+" >/dev/null 2>"$tmp/err" && say "a broken feature list is accepted"
grep -q "Unknown feature" "$tmp/err" || say "no message for a broken feature list: $(cat "$tmp/err")"
"$tool" shape $dejavu AV --script Q >/dev/null 2>&1 && say "an unknown script is accepted"
"$tool" shape $tmp/none.ttf AV >/dev/null 2>&1 && say "a missing font shapes"
exit $fail
