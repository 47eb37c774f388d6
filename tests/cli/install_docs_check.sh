#!/usr/bin/env bash
# What a user and a packager read besides the program: the manual pages
# render without a warning, the AppStream metadata validates and names the
# desktop entry tsyshl-register writes, and tsy4 answers --help and
# --version without a display.
#
#   install_docs_check.sh SOURCE_DIR TSY4 TSYSHL_REGISTER
set -u
src=$1 tsy4=$2 register=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

for page in "$src"/man/*.1; do
  if ! groff -ww -b -z -man -Tutf8 "$page" 2>"$tmp/err" || [ -s "$tmp/err" ]; then
    echo "FAIL groff -ww $page: $(cat "$tmp/err")"; fail=1
  fi
  if ! MANWIDTH=80 man --warnings -l "$page" >"$tmp/out" 2>"$tmp/err" || [ -s "$tmp/err" ] || [ ! -s "$tmp/out" ]; then
    echo "FAIL man -l $page: $(cat "$tmp/err")"; fail=1
  fi
done

metainfo="$src/src/app/tsy4/org.tessary.Tessary.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$tmp/out" 2>&1 || { echo "FAIL appstreamcli: $(cat "$tmp/out")"; fail=1; }
"$register" --prefix "$tmp/prefix" --program /usr/bin/tsy4 >/dev/null 2>&1
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -n "$launchable" ] && [ -f "$tmp/prefix/share/applications/$launchable" ] ||
  { echo "FAIL the metadata's desktop id $launchable is not the desktop entry: $(ls "$tmp/prefix/share/applications")"; fail=1; }
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$launchable" = "$id.desktop" ] || { echo "FAIL component id $id and desktop id $launchable differ"; fail=1; }

for option in --help --version; do
  if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tsy4" "$option" >"$tmp/out" 2>"$tmp/err"; then
    echo "FAIL tsy4 $option: $(cat "$tmp/err")"; fail=1
  fi
done
grep -q '^tsy4 (Tessary) [0-9]' "$tmp/out" || { echo "FAIL tsy4 --version: $(cat "$tmp/out")"; fail=1; }
exit $fail
