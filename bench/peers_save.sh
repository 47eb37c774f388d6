#!/usr/bin/env bash
# The save-path speed targets, each measured in the same run as the program
# it is held against, so that a loaded machine slows both sides alike:
#
#   open + save of Droid Sans Fallback          <= 4x  ots-sanitize
#   open + save of Noto Sans CJK as TrueType    <  1 s
#   Scale 150 % + save, Droid                   <= 1x  FontForge
#   Scale 150 % + save, Noto Sans CJK (TT)      <= 0.5x FontForge
#   open of DejaVu Sans as WOFF2                <= 2x  its TrueType open (in-process, tsy_bench)
#   save of DejaVu Sans as WOFF2                <= 1.5x woff2_compress
#   autohint of DejaVu Sans (de-hinted)         <= 1.2x ttfautohint, same (default) options
#
# Wall time and peak memory come from /usr/bin/time; each figure is the median
# of RUNS runs. Not part of ctest: timings depend on the machine and its load,
# which is printed (uptime) before and after.
#
#   bench/peers_save.sh
#
# TSYTOOL names the tool (default build-rel/bin/tsytool), TSYBENCH the
# benchmark program (default build-rel/bench/tsy_bench), both from a Release
# build; RUNS the runs per measurement (default 5).
# Needs ots-sanitize, fontforge-nox with python3-fontforge, woff2 and ttfautohint.
set -uo pipefail
cd "$(dirname "$0")/.."

TSYTOOL="${TSYTOOL:-build-rel/bin/tsytool}"
TSYBENCH="${TSYBENCH:-build-rel/bench/tsy_bench}"
RUNS="${RUNS:-5}"

droid=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
dejavu2=/usr/share/fonts/woff2/dejavu/DejaVuSans.woff2

for f in "$TSYTOOL" "$TSYBENCH"; do
  if [ ! -x "$f" ]; then
    echo "peers_save: $f is missing; build it first:" >&2
    echo "  cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSY_BUILD_BENCH=ON -DTSY_BUILD_TESTS=OFF" >&2
    echo "  cmake --build build-rel --target tsytool tsy_bench" >&2
    exit 2
  fi
done
for f in "$droid" "$cjk" "$dejavu" "$dejavu2"; do
  [ -f "$f" ] || { echo "peers_save: $f is not installed" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs a command RUNS times; prints "wall peakKB cpu", each the median of the
# runs, cpu being user + system seconds ("- - -" when a run fails, with its
# error on stderr).
measure() {
  local walls=() mems=() cpus=() wall kb user sys
  for _ in $(seq "$RUNS"); do
    if ! /usr/bin/time -f "%e %M %U %S" -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt"; then
      echo "failed: $*" >&2
      tail -3 "$work/err.txt" >&2
      echo "- - -"
      return
    fi
    read -r wall kb user sys <"$work/time.txt"
    walls+=("$wall")
    mems+=("$kb")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f", u + s}')")
  done
  local med='{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
  echo "$(printf '%s\n' "${walls[@]}" | sort -g | awk "$med")" "$(printf '%s\n' "${mems[@]}" | sort -g | awk "$med")" \
       "$(printf '%s\n' "${cpus[@]}" | sort -g | awk "$med")"
}

# A measurement's wall-time row, then its CPU-time row (user + system), which
# a machine shared with other work disturbs less.
rows() {  # rows WHAT OURS_S OURS_KB OURS_CPU PEER PEER_S PEER_KB PEER_CPU LIMIT
  row "$1" "$2" "$3" "$5" "$6" "$7" "$9"
  row "  the same, CPU s" "$4" - "$5" "$8" - "$9"
}

# One line per measurement: what, ours, theirs, the ratio and the target.
# row WHAT OURS_S OURS_KB THEIRS_NAME THEIRS_S THEIRS_KB LIMIT
# LIMIT is the largest ratio allowed, or "<N s" for an absolute bound.
printf '%-40s %9s %8s  %-15s %9s %8s %7s  %s\n' measurement "ours s" "ours MB" peer "peer s" "peer MB" ratio target
row() {
  local what=$1 ow=$2 om=$3 peer=$4 pw=$5 pm=$6 limit=$7 ratio verdict
  ratio=$(awk -v a="$ow" -v b="$pw" 'BEGIN {if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else print "-"}')
  if [ "$limit" = - ]; then
    verdict="(no target)"
  elif [[ $limit == "<"* ]]; then
    verdict=$(awk -v a="$ow" -v l="${limit#<}" 'BEGIN {if (a == "-") print "failed"; else if (a < l + 0) print "met"; else print "MISSED"}')
    verdict="$limit: $verdict"
  else
    verdict=$(awk -v r="$ratio" -v l="$limit" 'BEGIN {if (r == "-") print "failed"; else if (r <= l + 0) print "met"; else print "MISSED"}')
    verdict="<= ${limit}x: $verdict"
  fi
  mb() { awk -v k="$1" 'BEGIN {if (k == "-") print "-"; else printf "%.0f", k / 1024}'; }
  printf '%-40s %9s %8s  %-15s %9s %8s %7s  %s\n' "$what" "$ow" "$(mb "$om")" "$peer" "$pw" "$(mb "$pm")" "$ratio" \
    "$verdict"
}

echo "load before: $(uptime)" >&2

# The CJK font as TrueType, made once by our own conversion of the
# collection's first member.
cjktt="$work/NotoSansCJK-0.ttf"
if ! "$TSYTOOL" convert "$cjk#0" "$cjktt" >/dev/null 2>"$work/err.txt"; then
  echo "peers_save: converting $cjk#0 failed:" >&2
  cat "$work/err.txt" >&2
  exit 1
fi

# Open + save against OTS, which reads, checks and writes every table.
read -r tw tm tc < <(measure "$TSYTOOL" save "$droid" "$work/tsy.ttf")
read -r pw pm pc < <(measure ots-sanitize "$droid" "$work/ots.ttf")
rows "open+save DroidSansFallbackFull" "$tw" "$tm" "$tc" ots-sanitize "$pw" "$pm" "$pc" 4
read -r tw tm tc < <(measure "$TSYTOOL" save "$cjktt" "$work/tsy.ttf")
read -r pw pm pc < <(measure ots-sanitize "$cjktt" "$work/ots.ttf")
rows "open+save NotoSansCJK (TrueType)" "$tw" "$tm" "$tc" ots-sanitize "$pw" "$pm" "$pc" "<1"

# Scale 150 % about the middle of the advance box (our AroundType 0: half the
# advance across, half of winAscent - winDescent up), rounded to the grid,
# composites keeping their references, then save.
cat >"$work/ff_scale.py" <<'EOF'
import sys, fontforge, psMat
font = fontforge.open(sys.argv[1])
cy = (font.os2_winascent - font.os2_windescent) / 2
for glyph in font.glyphs():
    cx = glyph.width / 2
    glyph.transform(psMat.compose(psMat.translate(-cx, -cy),
                                  psMat.compose(psMat.scale(1.5), psMat.translate(cx, cy))),
                    ("partialRefs", "round"))
font.generate(sys.argv[2])
EOF
read -r tw tm tc < <(measure "$TSYTOOL" transform "$droid" bench/scale150.xml "$work/tsy.ttf")
read -r pw pm pc < <(measure fontforge -quiet -lang=py -script "$work/ff_scale.py" "$droid" "$work/ff.ttf")
rows "scale 150% + save DroidSansFallbackFull" "$tw" "$tm" "$tc" fontforge "$pw" "$pm" "$pc" 1
read -r tw tm tc < <(measure "$TSYTOOL" transform "$cjktt" bench/scale150.xml "$work/tsy.ttf")
read -r pw pm pc < <(measure fontforge -quiet -lang=py -script "$work/ff_scale.py" "$cjktt" "$work/ff.ttf")
rows "scale 150% + save NotoSansCJK (TrueType)" "$tw" "$tm" "$tc" fontforge "$pw" "$pm" "$pc" 0.5

# Opening WOFF2 against opening TrueType: a process start would hide the
# difference, so these two come from the benchmark program, in-process, the
# median of many repetitions each (milliseconds, no memory figure): real time,
# and CPU time, which a loaded machine disturbs less.
"$TSYBENCH" --benchmark_filter='BM_WebfontOpen' --benchmark_repetitions=15 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$work/open.csv" || true
median() { awk -F, -v n="\"$1_median\"" -v col="$2" '$1 == n {printf "%.2f", $col; f = 1} END {if (!f) print "-"}' "$work/open.csv"; }
row "open DejaVuSans.woff2 (in-process, ms)" "$(median BM_WebfontOpenWoff2 3)" - "open .ttf" \
  "$(median BM_WebfontOpenTrueType 3)" - 2
row "  the same, CPU ms" "$(median BM_WebfontOpenWoff2 4)" - "open .ttf" "$(median BM_WebfontOpenTrueType 4)" - 2
# The whole command for comparison, start-up included.
read -r tw tm tc < <(measure "$TSYTOOL" save "$dejavu2" "$work/tsy.ttf")
read -r pw pm pc < <(measure "$TSYTOOL" save "$dejavu" "$work/tsy.ttf")
rows "open .woff2 + save .ttf (processes)" "$tw" "$tm" "$tc" "open .ttf+save" "$pw" "$pm" "$pc" "-"

# Saving as WOFF2 against woff2_compress on the same TrueType bytes; both
# read the TrueType file and write the WOFF2 file. woff2_compress writes
# NAME.woff2 beside NAME.ttf, so it gets a copy.
cp "$dejavu" "$work/theirs.ttf"
read -r tw tm tc < <(measure "$TSYTOOL" save "$dejavu" "$work/tsy.woff2")
read -r pw pm pc < <(measure woff2_compress "$work/theirs.ttf")
rows "open .ttf + save DejaVuSans.woff2" "$tw" "$tm" "$tc" woff2_compress "$pw" "$pm" "$pc" 1.5

# Autohint with the default options on DejaVu Sans with its hinting removed
# (ttfautohint's own --dehint), so both start from the same bytes.
ttfautohint --dehint "$dejavu" "$work/dehinted.ttf"
read -r tw tm tc < <(measure "$TSYTOOL" autohint "$work/dehinted.ttf" "$work/tsy.ttf")
read -r pw pm pc < <(measure ttfautohint "$work/dehinted.ttf" "$work/tah.ttf")
rows "autohint DejaVuSans" "$tw" "$tm" "$tc" ttfautohint "$pw" "$pm" "$pc" 1.2

echo "load after: $(uptime)" >&2
