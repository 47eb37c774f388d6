#!/usr/bin/env bash
# tsytool autoname on real fonts, read back by fontconfig, fontTools and OTS:
# the core names in both English groups (Mac Roman on the Macintosh side),
# the style word of every language our subfamily.dat lists and the English
# style for the others, every other record untouched. fontconfig must find
# a renamed font by its new family and style only.
set -u
tool=$1
words=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
src=/usr/share/fonts/truetype/freefont/FreeSerifBoldItalic.ttf
"$tool" autoname "$src" "$tmp/a.ttf" --family "Łódź Serif" || { echo "FAIL autoname exit $?"; exit 1; }
got=$(fc-scan --format '%{postscriptname}' "$tmp/a.ttf")
[ "$got" = "dSerif-BoldItalic" ] || { echo "FAIL PostScript name: $got"; fail=1; }
ots-sanitize "$tmp/a.ttf" "$tmp/o.ttf" >/dev/null || { echo "FAIL ots-sanitize"; fail=1; }
/usr/bin/python3 - "$src" "$tmp/a.ttf" "$words" <<'PY' || fail=1
import re, sys
from fontTools.ttLib import TTFont
before, after = TTFont(sys.argv[1])["name"], TTFont(sys.argv[2])["name"]
# Our style words: blocks of a hexadecimal language line and four words.
lines = [l.rstrip("\r\n") for l in open(sys.argv[3], encoding="ascii")]
words, i = {}, 0
while i < len(lines):
    head = lines[i].split(";")[0].strip()
    i += 1
    if not head:
        continue
    block = [re.sub(r"\\([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), w.strip()) for w in lines[i:i + 4]]
    words.setdefault(int(head, 16), block)
    i += 4
bad = []
family = "Łódź Serif"
want = {1: family, 2: "Bold Italic", 4: family + " Bold Italic", 6: "dSerif-BoldItalic"}
for nid, text in want.items():
    if after.getName(nid, 3, 1, 0x409).toUnicode() != text:
        bad.append(("3,1,1033", nid))
    mac = text.replace("Ł", "?").replace("ź", "?")
    if after.getName(nid, 1, 0, 0).toUnicode() != mac:
        bad.append(("1,0,0", nid, after.getName(nid, 1, 0, 0).toUnicode()))
localized = 0
for r in before.names:
    if r.platformID != 3 or r.langID == 0x409:
        continue
    now = after.getName(r.nameID, r.platformID, r.platEncID, r.langID)
    now = now.toUnicode() if now else None
    if r.langID in words and r.nameID == 2:
        ok, localized = now == words[r.langID][3], localized + 1
    elif r.langID in words and r.nameID == 4:
        ok = now == family + " " + words[r.langID][3]
    elif r.nameID == 2:  # a language without style words: the English style
        ok = now == "Bold Italic"
    elif r.nameID == 4:
        ok = now == family + " Bold Italic"
    else:
        ok = now == r.toUnicode()
    if not ok:
        bad.append((hex(r.langID), r.nameID, now))
if localized < 4:
    bad.append(("localized", localized))
if bad:
    print("FAIL", bad)
    sys.exit(1)
PY
# Every family and full name fontconfig sees is the new one (the Macintosh
# records hold it in Mac Roman, "?" for what that lacks).
fams=$(fc-scan --format '%{family}' "$tmp/a.ttf")
[ "$fams" = "Łódź Serif,?ód? Serif" ] || { echo "FAIL FreeSerif families: $fams"; fail=1; }
fc-scan --format '%{fullname}' "$tmp/a.ttf" | tr ',' '\n' | grep -v -e '^Łódź Serif ' -e '^?ód? Serif ' &&
  { echo "FAIL old full name"; fail=1; }
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
"$tool" autoname "$dejavu" "$tmp/d.ttf" --family "My Sans" --style "Bold Italic" || { echo "FAIL autoname DejaVu"; fail=1; }
got=$(fc-scan --format '%{family}|%{style}|%{postscriptname}' "$tmp/d.ttf")
[ "$got" = "My Sans|Bold Italic|MySans-BoldItalic" ] || { echo "FAIL DejaVu names: $got"; fail=1; }
# A family that leaves no PostScript name is refused as the wizard refuses it.
rm -f "$tmp/e.ttf"
if err=$("$tool" autoname "$dejavu" "$tmp/e.ttf" --family "ŦŦŦ" 2>&1); then
  echo "FAIL empty PostScript name accepted"; fail=1
fi
case $err in *"The postscript field has to be filled."*) ;; *) echo "FAIL message: $err"; fail=1 ;; esac
[ -e "$tmp/e.ttf" ] && { echo "FAIL file written"; fail=1; }
exit $fail
