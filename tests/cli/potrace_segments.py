#!/usr/bin/env python3
"""Counts the segments of a potrace SVG: cubic curves (six numbers each after
c or C) and straight lines (two after l or L); prints "curves lines"."""
import re
import sys

text = open(sys.argv[1]).read()
curves = lines = 0
for d in re.findall(r'\bd="([^"]*)"', text, re.S):
    for command, numbers in re.findall(r"([MmCcLlZz])([^MmCcLlZz]*)", d):
        count = len(re.findall(r"-?\d+(?:\.\d+)?", numbers))
        if command in "cC":
            curves += count // 6
        elif command in "lL":
            lines += count // 2
print(curves, lines)
