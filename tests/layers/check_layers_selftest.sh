#!/bin/sh
# The layer check must be red on a tree with a deliberate back-include, naming
# the line, and green on the same tree without it.
here=$(dirname "$0")
out=$(python3 "$here/check_layers.py" "$here/fixture/layers.txt" "$here/fixture/up")
if [ $? -ne 1 ]; then echo "a back-include passed the check"; exit 1; fi
case "$out" in
  *"up/common/numbers.cpp:1: common may not include fontfile/font.h"*) ;;
  *) echo "the back-include was not named: $out"; exit 1 ;;
esac
python3 "$here/check_layers.py" "$here/fixture/layers.txt" "$here/fixture/down" || { echo "a clean tree failed"; exit 1; }
echo ok
