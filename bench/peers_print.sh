#!/usr/bin/env bash
# Times printing DejaVu Sans as a glyph grid to PDF: tsytool print beside
# FontForge's font display print, wall time and pages of each.
# Run by hand; ctest does not run it.
#   bench/peers_print.sh [TSYTOOL]   (default: build-rel/bin/tsytool)
set -u
tool=${1:-build-rel/bin/tsytool}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

pages() { gs -q -dNODISPLAY -dNOSAFER -c "($1) (r) file runpdfbegin pdfpagecount = quit" 2>/dev/null; }

measure() {  # measure LABEL PDF COMMAND...
  local label=$1 pdf=$2; shift 2
  if /usr/bin/time -f "%e %M" -o "$tmp/time" "$@" >"$tmp/log" 2>&1; then
    read -r secs kb <"$tmp/time"
    printf '%-30s %7.2f s %6d MB %4s pages %8d bytes\n' "$label" "$secs" $((kb / 1024)) "$(pages "$pdf")" \
      "$(stat -c %s "$pdf")"
  else
    printf '%-30s failed: %s\n' "$label" "$(tail -1 "$tmp/log")"
  fi
}

measure "tsytool print (600 dpi)" "$tmp/tsy.pdf" "$tool" print "$font" "$tmp/tsy.pdf"
measure "tsytool print (72 dpi)" "$tmp/tsy72.pdf" "$tool" print "$font" "$tmp/tsy72.pdf" --dpi 72
cat >"$tmp/ff.py" <<PY
import fontforge
f = fontforge.open("$font")
fontforge.printSetup("pdf-file", "", 595, 842)
f.printSample("fontdisplay", 24, "", "$tmp/ff.pdf")
PY
measure "FontForge font display" "$tmp/ff.pdf" fontforge -quiet -lang=py -script "$tmp/ff.py"
