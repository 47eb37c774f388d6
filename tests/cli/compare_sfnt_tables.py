#!/usr/bin/env python3
"""Compares two sfnt files table by table, reading their directories with
nothing but struct, and prints one line per difference. In head the values a
save or a WOFF2 round trip sets anew are set aside: checkSumAdjustment, the
modified time and flags bit 11 (set by WOFF2's transforms).

    compare_sfnt_tables.py A B      exit 0 when every table is equal
"""
import struct
import sys


def tables(path):
    data = open(path, "rb").read()
    version, count = struct.unpack(">IH", data[:6])
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        out[tag.decode("latin-1")] = bytearray(data[offset:offset + length])
    head = out.get("head")
    if head is not None and len(head) >= 36:
        head[8:12] = b"\0\0\0\0"
        head[16] &= ~0x08
        head[28:36] = b"\0" * 8
    return version, out


def main():
    a_version, a = tables(sys.argv[1])
    b_version, b = tables(sys.argv[2])
    problems = []
    if a_version != b_version:
        problems.append("sfnt version %08x against %08x" % (a_version, b_version))
    for tag in sorted(set(a) | set(b)):
        if tag not in a or tag not in b:
            problems.append("table %s only in %s" % (tag, sys.argv[1] if tag in a else sys.argv[2]))
        elif a[tag] != b[tag]:
            first = next(i for i in range(min(len(a[tag]), len(b[tag])) + 1)
                         if i >= len(a[tag]) or i >= len(b[tag]) or a[tag][i] != b[tag][i])
            problems.append("table %s differs (%d and %d bytes, first at byte %d)" % (tag, len(a[tag]), len(b[tag]), first))
    for p in problems:
        print("%s / %s: %s" % (sys.argv[1], sys.argv[2], p))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
