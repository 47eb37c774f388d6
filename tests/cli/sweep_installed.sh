#!/usr/bin/env bash
# The read-only commands of tsytool that take one font (info, info --json,
# glyph 0) over every file under the given folders, several at a time: each
# must end with 0 (done) or 1 (a one-line error about bad input). Any other
# status, a signal or an abort (an uncaught exception is 134) fails.
#   sweep_installed.sh TSYTOOL FOLDER...
set -u
tool=$1
shift
jobs=$(nproc 2>/dev/null || echo 2)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One file: every command, a line "FAIL ..." for each status outside 0/1.
sweep_one() {
  local tool=$1 file=$2 status
  for command in "info" "info --json" "glyph 0"; do
    # shellcheck disable=SC2086  # the command's words split on purpose
    set -- $command
    "$tool" "$1" "$file" "${@:2}" >/dev/null 2>"$TMPDIR_SWEEP/$$.err"
    status=$?
    if [ "$status" -gt 1 ]; then
      echo "FAIL tsytool $command $file: exit $status $(head -c 300 "$TMPDIR_SWEEP/$$.err" | tr '\n' ' ')"
    else
      echo "ok $status tsytool $command $file"
    fi
  done
  rm -f "$TMPDIR_SWEEP/$$.err"
}
export -f sweep_one
export TMPDIR_SWEEP=$tmp

find "$@" -type f -print0 2>/dev/null | xargs -0 -r -n 1 -P "$jobs" bash -c 'sweep_one "$0" "$1"' "$tool" \
  >"$tmp/results.txt"
files=$(grep -c '^ok 0 tsytool info /' "$tmp/results.txt")
runs=$(wc -l <"$tmp/results.txt")
grep '^FAIL' "$tmp/results.txt"
failures=$(grep -c '^FAIL' "$tmp/results.txt")
echo "$runs runs, $failures failures; tsytool info read $files files"
[ "$runs" -gt 0 ] && [ "$files" -gt 0 ] && [ "$failures" -eq 0 ]
