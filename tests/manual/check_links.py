#!/usr/bin/env python3
"""Checks the program's manual: every page has a title, every local link and
picture exists (with its #anchor, when one is given), and every page name the
windows' Help buttons ask for has its page.

Usage: check_links.py MANUAL_DIR UI_SOURCE_DIR
Prints each problem and exits 1 when there is any.
"""

import html.parser
import os
import re
import sys
import urllib.parse


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []  # (attribute, value, line)
        self.anchors = set()
        self.title = None
        self._in_title = False

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("id", "name") and value:
                if name == "id" or tag == "a":
                    self.anchors.add(value)
            if name in ("href", "src") and value is not None:
                self.links.append((name, value, self.getpos()[0]))
        if tag == "title":
            self._in_title = True
            self.title = ""

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def parse(path):
    page = Page()
    with open(path, encoding="utf-8") as f:
        page.feed(f.read())
    page.close()
    return page


def is_local(value):
    parts = urllib.parse.urlsplit(value)
    return not parts.scheme and not parts.netloc


# Page names handed to the functions that open a manual page, as string
# literals: OpenManualPage, ManualPageFile, AddHelpButton(buttons, "page"),
# OkCancel(dialog, "page").
LITERAL = r'(?:QStringLiteral\(\s*)?"([^"\\]+)"'
CALLS = [
    re.compile(r"\b(?:OpenManualPage|ManualPageFile)\s*\(\s*" + LITERAL),
    re.compile(r"\b(?:AddHelpButton|OkCancel)\s*\([^,()]*(?:\([^()]*\))?[^,()]*,\s*" + LITERAL),
]


def help_pages(source_dir):
    found = []  # (page, file, line)
    for root, _, files in os.walk(source_dir):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for pattern in CALLS:
                for m in pattern.finditer(text):
                    found.append((m.group(1), path, text.count("\n", 0, m.start()) + 1))
    return found


def check(manual_dir, source_dir):
    problems = []
    pages = sorted(n for n in os.listdir(manual_dir) if n.endswith(".html"))
    if not pages:
        problems.append(f"{manual_dir}: no pages")
    parsed = {}
    for name in pages:
        try:
            parsed[name] = parse(os.path.join(manual_dir, name))
        except (OSError, UnicodeDecodeError) as e:
            problems.append(f"{name}: cannot be read: {e}")
    for name, page in parsed.items():
        if page.title is None or not page.title.strip():
            problems.append(f"{name}: no <title>")
        for attribute, value, line in page.links:
            if not is_local(value):
                continue
            parts = urllib.parse.urlsplit(value)
            target = urllib.parse.unquote(parts.path)
            if target:
                path = os.path.normpath(os.path.join(manual_dir, target))
                if not os.path.isfile(path):
                    problems.append(f"{name}:{line}: {attribute}=\"{value}\": no file {target}")
                    continue
            else:
                path = os.path.join(manual_dir, name)
            if parts.fragment:
                key = os.path.relpath(path, manual_dir)
                target_page = parsed.get(key)
                if target_page is None and key.endswith(".html") and os.path.isfile(path):
                    target_page = parse(path)
                if target_page is None or parts.fragment not in target_page.anchors:
                    problems.append(f"{name}:{line}: {attribute}=\"{value}\": no anchor #{parts.fragment}")
    helps = help_pages(source_dir)
    if not helps:
        problems.append(f"{source_dir}: no Help page names found")
    for page, path, line in helps:
        if page + ".html" not in parsed:
            problems.append(f"{path}:{line}: Help page \"{page}\" has no {page}.html")
    return problems


def main(argv):
    if len(argv) != 3:
        print("usage: check_links.py MANUAL_DIR UI_SOURCE_DIR")
        return 2
    problems = check(argv[1], argv[2])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
