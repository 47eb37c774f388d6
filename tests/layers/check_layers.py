#!/usr/bin/env python3
"""Checks that every #include of a source tree runs down its layers.

Usage: check_layers.py RULES TREE

RULES lists each folder of TREE with the folders it may include:

    # comment
    fontfile: common unicode
    exception fontfile/truetypefont.h -> outline/fontoutlines.h

An include whose first part names a folder of the rules must name the file's
own folder or one its rule allows. Includes of other trees and of libraries
are not this check's business. A folder of TREE without a rule is an error,
so that a new folder is placed in the layers when it is made.
Prints each include that runs up and exits 1 when there is any.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")


def read_rules(path):
    allowed = {}
    exceptions = set()
    with open(path, encoding="utf-8") as rules:
        for number, line in enumerate(rules, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("exception "):
                source, arrow, target = line[len("exception "):].partition("->")
                if not arrow:
                    sys.exit(f"{path}:{number}: an exception reads 'exception FROM -> TO'")
                exceptions.add((source.strip(), target.strip()))
                continue
            folder, colon, below = line.partition(":")
            if not colon or not folder.strip():
                sys.exit(f"{path}:{number}: a rule reads 'folder: folders below it'")
            allowed[folder.strip()] = set(below.split())
    for folder, below in allowed.items():
        unknown = below - allowed.keys()
        if unknown:
            sys.exit(f"{path}: {folder} may include {', '.join(sorted(unknown))}, which has no rule")
    return allowed, exceptions


def check(rules_path, tree):
    allowed, exceptions = read_rules(rules_path)
    problems = []
    for folder in sorted(os.listdir(tree)):
        if os.path.isdir(os.path.join(tree, folder)) and folder not in allowed:
            if any(name.endswith(SOURCE_ENDINGS) for _, _, names in os.walk(os.path.join(tree, folder))
                   for name in names):
                problems.append(f"{os.path.join(tree, folder)}: folder has no rule in {rules_path}")
    for folder in sorted(allowed):
        root = os.path.join(tree, folder)
        for directory, _, names in sorted(os.walk(root)):
            for name in sorted(names):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, tree)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        first = target.split("/", 1)[0]
                        if "/" not in target or first not in allowed or first == folder:
                            continue
                        if first in allowed[folder] or (relative, target) in exceptions:
                            continue
                        problems.append(f"{path}:{number}: {folder} may not include {target}: "
                                        f"{first} does not stand below {folder}")
    return problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    problems = check(sys.argv[1], sys.argv[2])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
