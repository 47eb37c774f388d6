#!/usr/bin/env bash
# Exit statuses and one-line errors of tsytool.
set -u
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
expect() {  # expect STATUS DESCRIPTION -- COMMAND...
  local want=$1 what=$2; shift 3
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $what: exit $got, wanted $want"; cat "$tmp/err"; fail=1
  fi
}
expect 2 "no arguments" -- "$tool"
expect 2 "unknown command" -- "$tool" frobnicate
expect 2 "save with one argument" -- "$tool" save only-one
expect 2 "glyph without GID" -- "$tool" glyph only-font
expect 2 "glyph with a bad GID" -- "$tool" glyph font.ttf abc
expect 2 "validate without FONT" -- "$tool" validate
expect 2 "validate with an unknown test" -- "$tool" validate font.ttf --only frobs
expect 2 "validate --fix without OUT" -- "$tool" validate font.ttf --fix
expect 2 "edit without OUT" -- "$tool" edit only-in
expect 2 "edit with a bad --swap" -- "$tool" edit a.ttf b.ttf --swap 5
expect 2 "edit with a backward --delete range" -- "$tool" edit a.ttf b.ttf --delete 9-3
expect 2 "edit with --insert COUNT 0" -- "$tool" edit a.ttf b.ttf --insert 3:0
expect 2 "names without --generate" -- "$tool" names a.ttf b.ttf
expect 2 "names without OUT" -- "$tool" names a.ttf --generate
expect 2 "autoname without --family" -- "$tool" autoname a.ttf b.ttf
expect 2 "trace without OUT" -- "$tool" trace a.ttf 3 image.png
expect 2 "trace with a bad --smooth" -- "$tool" trace a.ttf 3 image.png b.ttf --smooth blur
expect 2 "trace with --anchor 9" -- "$tool" trace a.ttf 3 image.png b.ttf --anchor 9
expect 2 "print without OUT" -- "$tool" print a.ttf
expect 2 "print with an unknown --what" -- "$tool" print a.ttf b.pdf --what pictures
expect 2 "print --fill without --glyph" -- "$tool" print a.ttf b.pdf --fill
expect 2 "print with --dpi 10" -- "$tool" print a.ttf b.pdf --dpi 10
expect 1 "print a missing font" -- "$tool" print "$tmp/missing.ttf" "$tmp/out.pdf"
nokern=/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf
if [ -f "$nokern" ]; then
  expect 1 "print kerning of a font without a kern table" -- "$tool" print "$nokern" "$tmp/kern.pdf" --what kerning
  grep -q "no kern table" "$tmp/err" || { echo "FAIL no-kern message: $(cat "$tmp/err")"; fail=1; }
  [ -e "$tmp/kern.pdf" ] && { echo "FAIL a PDF was written for no kerning"; fail=1; }
fi
expect 2 "autoname with an empty family" -- "$tool" autoname a.ttf b.ttf --family "  "
expect 2 "autoname with an unknown style" -- "$tool" autoname a.ttf b.ttf --family F --style Heavy
expect 2 "sort without OUT" -- "$tool" sort only-in
expect 2 "sort with an option" -- "$tool" sort a.ttf b.ttf --fast
expect 1 "sort a missing file" -- "$tool" sort "$tmp/missing.ttf" "$tmp/out.ttf"
expect 2 "transform without OUT" -- "$tool" transform a.ttf p.xml
expect 2 "transform with a bad --glyphs" -- "$tool" transform a.ttf p.xml b.ttf --glyphs x
expect 1 "transform with a missing program" -- "$tool" transform a.ttf "$tmp/missing.xml" "$tmp/out.ttf"
expect 1 "validate a missing file" -- "$tool" validate "$tmp/missing.ttf"
# --version, and COMMAND --help for every command the usage lists: that
# command's synopsis on the standard output, nothing run.
expect 0 "--version" -- "$tool" --version
grep -Eq '^tsytool [0-9]+\.[0-9]+' "$tmp/out" || { echo "FAIL --version: $(cat "$tmp/out")"; fail=1; }
"$tool" --help | sed -n 's/^  \([a-z][a-z]*\)\( .*\)\{0,1\}$/\1/p' >"$tmp/commands"
[ "$(wc -l <"$tmp/commands")" -ge 17 ] || { echo "FAIL the usage lists $(wc -l <"$tmp/commands") commands"; fail=1; }
while read -r command; do
  expect 0 "$command --help" -- "$tool" "$command" --help
  head -n1 "$tmp/out" | grep -q "^usage: tsytool $command\( \|$\)" ||
    { echo "FAIL $command --help: $(head -n1 "$tmp/out")"; fail=1; }
  grep -q '^  [a-z]' "$tmp/out" && { echo "FAIL $command --help shows other commands"; fail=1; }
done <"$tmp/commands"
expect 0 "--help after other arguments" -- "$tool" save in.ttf --help
[ ! -e in.ttf ] && grep -q '^usage: tsytool save' "$tmp/out" || { echo "FAIL save in.ttf --help"; fail=1; }
expect 2 "--help of an unknown command" -- "$tool" frobnicate --help
expect 1 "missing file" -- "$tool" info "$tmp/missing.ttf"
grep -q "^tsytool: $tmp/missing.ttf: " "$tmp/err" || { echo "FAIL error line: $(cat "$tmp/err")"; fail=1; }
[ "$(wc -l <"$tmp/err")" -eq 1 ] || { echo "FAIL error is not one line"; fail=1; }
printf 'not a font at all' >"$tmp/bad.ttf"
expect 1 "garbage file" -- "$tool" info "$tmp/bad.ttf"
: >"$tmp/empty.ttf"
expect 1 "empty file" -- "$tool" info "$tmp/empty.ttf"
grep -q "Stream is empty!" "$tmp/err" || { echo "FAIL empty file message: $(cat "$tmp/err")"; fail=1; }
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ -f "$font" ]; then
  expect 0 "glyph" -- "$tool" glyph "$font" 36
  grep -Eq '^0 0 -?[0-9.]+ -?[0-9.]+ (on|off)$' "$tmp/out" || { echo "FAIL glyph point line: $(head -1 "$tmp/out")"; fail=1; }
  grep -q '^advance width ' "$tmp/out" || { echo "FAIL glyph metrics missing"; fail=1; }
  expect 1 "glyph out of range" -- "$tool" glyph "$font" 65535
  # The web-font libraries print nothing of their own through tsytool.
  for ext in woff2 woff; do
    expect 0 "convert to $ext" -- "$tool" convert "$font" "$tmp/web.$ext"
    [ -s "$tmp/out" ] || [ -s "$tmp/err" ] && { echo "FAIL convert to $ext printed: $(cat "$tmp/out" "$tmp/err")"; fail=1; }
    expect 0 "convert from $ext" -- "$tool" convert "$tmp/web.$ext" "$tmp/back.ttf"
    [ -s "$tmp/out" ] || [ -s "$tmp/err" ] && { echo "FAIL convert from $ext printed: $(cat "$tmp/out" "$tmp/err")"; fail=1; }
  done
  expect 1 "edit beyond the last glyph" -- "$tool" edit "$font" "$tmp/edited.ttf" --delete 99999
  [ ! -e "$tmp/edited.ttf" ] || { echo "FAIL edit wrote a file after an error"; fail=1; }
  # Errors of the editing commands name the file they belong to, and OUT,
  # which exists beforehand, keeps its bytes.
  printf 'keep me' >"$tmp/kept.ttf"
  expect 1 "autometrics beyond the last glyph" -- "$tool" autometrics "$font" "$tmp/kept.ttf" --calculated 40,60 --glyphs 99999
  grep -q "^tsytool: $font: glyph 99999 does not exist$" "$tmp/err" || { echo "FAIL autometrics error: $(cat "$tmp/err")"; fail=1; }
  expect 1 "autokern with a missing pair file" -- "$tool" autokern "$font" "$tmp/kept.ttf" --pairs "$tmp/missing.txt"
  grep -q "^tsytool: $tmp/missing.txt: cannot be read$" "$tmp/err" || { echo "FAIL autokern error: $(cat "$tmp/err")"; fail=1; }
  expect 1 "trace a picture that is none" -- "$tool" trace "$font" 36 "$tmp/bad.ttf" "$tmp/kept.ttf"
  grep -q "^tsytool: $tmp/bad.ttf: " "$tmp/err" || { echo "FAIL trace error: $(cat "$tmp/err")"; fail=1; }
  [ "$(cat "$tmp/kept.ttf")" = "keep me" ] || { echo "FAIL an editing command changed OUT after an error"; fail=1; }
  # Only the redundant-point test, decimal indexes: glyph lines, test lines
  # indented by two spaces, finding lines by four, all ended by CR LF.
  expect 0 "validate" -- "$tool" validate "$font" --only redundant-points --decimal --report "$tmp/report.txt"
  grep -q '^[0-9]* glyphs have problems\.$' "$tmp/out" || { echo "FAIL validate summary: $(cat "$tmp/out")"; fail=1; }
  tr -d '\r' <"$tmp/report.txt" | grep -Evq '^(Simple glyph index [0-9]+|  Redundant points|    Contour index [0-9]+; point index [0-9]+)$' &&
    { echo "FAIL validate report layout"; fail=1; }
  [ "$(grep -c $'\r$' "$tmp/report.txt")" -eq "$(wc -l <"$tmp/report.txt")" ] || { echo "FAIL report lines need CR LF"; fail=1; }
fi
exit $fail
