#!/usr/bin/env bash
# A composite member naming a glyph the font does not have (planted in
# DejaVu Sans' Aacute): tsytool validate reports it, --fix removes it, a
# plain save leaves it out, and OTS and fontTools accept both results.
set -u
tool=$1
src=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
/usr/bin/python3 - "$src" "$tmp/planted.ttf" <<'PY' || exit 1
import struct, sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
gid = f.getGlyphID("Aacute")
loca = f["loca"]
data = bytearray(open(sys.argv[1], "rb").read())
num = struct.unpack(">H", data[4:6])[0]
glyf = None
for i in range(num):
    tag, _, off, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
    if tag == b"glyf":
        glyf = off
at = glyf + loca[gid]
assert struct.unpack(">h", data[at:at + 2])[0] == -1, "Aacute is not a composite"
at += 10
flags = struct.unpack(">H", data[at:at + 2])[0]
# Past the first member to the second one's glyph index.
size = 4 + (4 if flags & 1 else 2)
size += 2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0
at += size
struct.pack_into(">H", data, at + 2, 60000)
open(sys.argv[2], "wb").write(bytes(data))
PY
gid=$(/usr/bin/python3 -c 'import sys; from fontTools.ttLib import TTFont; print(TTFont(sys.argv[1]).getGlyphID("Aacute"))' "$src")
"$tool" validate "$tmp/planted.ttf" --decimal --only missing-components >"$tmp/report" 2>/dev/null
grep -q "Composite glyph index $gid" "$tmp/report" && grep -q "glyph 60000 does not exist" "$tmp/report" ||
  { echo "FAIL report: $(head -5 "$tmp/report")"; fail=1; }
"$tool" validate "$tmp/planted.ttf" --fix "$tmp/fixed.ttf" --only missing-components >/dev/null 2>&1 ||
  { echo "FAIL validate --fix"; fail=1; }
"$tool" save "$tmp/planted.ttf" "$tmp/saved.ttf" >/dev/null 2>"$tmp/save.err" || { echo "FAIL save"; fail=1; }
grep -q "60000" "$tmp/save.err" || { echo "FAIL the save does not say it left the member out: $(cat "$tmp/save.err")"; fail=1; }
for out in fixed saved; do
  ots-sanitize "$tmp/$out.ttf" "$tmp/ots.ttf" >/dev/null 2>&1 || { echo "FAIL ots-sanitize rejects $out"; fail=1; }
  /usr/bin/python3 - "$tmp/$out.ttf" <<'PY' || { echo "FAIL fontTools reads $out"; fail=1; }
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
g = f["glyf"]["Aacute"]
names = [c.glyphName for c in g.components]
if names != ["A"]:
    sys.exit("Aacute members: %s" % names)
PY
done
"$tool" validate "$tmp/fixed.ttf" --only missing-components 2>/dev/null | grep -q "does not exist" &&
  { echo "FAIL fixed font still reports the member"; fail=1; }
exit $fail
