#!/usr/bin/python3
"""Fails when a text the browser can show needs a character its subset fonts lack.

    check_coverage.py --font A.woff2 [--font B.woff2] [--content DIR] [--code DIR]
                      [--pages DIR] [--stamp FILE]

The texts are gathered as a superset of what reaches the screen: every string of the
content's JSON files (--content, searched below for *.json), every string literal of the C++
sources (--code, *.cpp and *.h; comments are skipped) and the text and alt/title attributes
of the HTML pages (--pages, *.html). Each character a text uses must be in the cmap of every
font. A missing one is named with its file and line; the exit status is then 1. On success
the stamp file, if given, is written, for the build to know the check ran.
"""
import argparse
import html.parser
import json
import os
import re
import sys

from fontTools.ttLib import TTFont

# Line breaks and tabs are laid out, never drawn.
LAYOUT_ONLY = set("\n\r\t")


def files_under(folder, endings):
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(endings):
                yield os.path.join(root, name)


def json_texts(path):
    """(line, text) for each string of the file, keys included: a name may be shown too."""
    source = open(path, encoding="utf-8").read()
    found = []

    def walk(value):
        if isinstance(value, str):
            found.append(value)
        elif isinstance(value, dict):
            for key, item in value.items():
                found.append(key)
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)

    walk(json.loads(source))
    return [(line_of(source, text), text) for text in found if text]


def line_of(source, text):
    """The line where TEXT first appears in SOURCE as written (JSON may escape it)."""
    for written in (text, json.dumps(text)[1:-1]):
        at = source.find(written)
        if at >= 0:
            return source.count("\n", 0, at) + 1
    return 0


# A C++ token that matters here: a comment, a raw string, a string or a character literal.
CPP_TOKENS = re.compile(
    r'//[^\n]*|/\*.*?\*/'
    r'|(?:u8|u|U|L)?R"(?P<delimiter>[^()\s\\]{0,16})\((?P<raw>.*?)\)(?P=delimiter)"'
    r'|(?:u8|u|U|L)?"(?P<string>(?:[^"\\\n]|\\.)*)"'
    r"|'(?:[^'\\\n]|\\.)*'",
    re.S)


def code_texts(path):
    source = open(path, encoding="utf-8").read()
    found = []
    for token in CPP_TOKENS.finditer(source):
        text = token.group("raw") if token.group("raw") is not None else token.group("string")
        if text:
            found.append((source.count("\n", 0, token.start()) + 1, text))
    return found


class PageText(html.parser.HTMLParser):
    SHOWN_ATTRIBUTES = ("alt", "title", "aria-label", "placeholder", "value")
    UNSHOWN_ELEMENTS = ("script", "style")

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found = []
        self.hidden = 0

    def handle_starttag(self, tag, attrs):
        if tag in self.UNSHOWN_ELEMENTS:
            self.hidden += 1
        for name, value in attrs:
            if name in self.SHOWN_ATTRIBUTES and value:
                self.found.append((self.getpos()[0], value))

    def handle_endtag(self, tag):
        if tag in self.UNSHOWN_ELEMENTS and self.hidden:
            self.hidden -= 1

    def handle_data(self, data):
        if not self.hidden and data.strip():
            self.found.append((self.getpos()[0], data))


def page_texts(path):
    parser = PageText()
    parser.feed(open(path, encoding="utf-8").read())
    parser.close()
    return parser.found


SOURCES = (
    ("content", (".json",), json_texts),
    ("code", (".cpp", ".h"), code_texts),
    ("pages", (".html",), page_texts),
)


def font_characters(path):
    font = TTFont(path)
    return {code for table in font["cmap"].tables if table.isUnicode() for code in table.cmap}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--font", action="append", required=True)
    for name, _, _ in SOURCES:
        parser.add_argument("--" + name, action="append", default=[], metavar="DIR")
    parser.add_argument("--stamp")
    args = parser.parse_args()

    fonts = [(path, font_characters(path)) for path in args.font]
    problems, lacking_count = [], 0
    for name, endings, gather in SOURCES:
        for folder in getattr(args, name):
            if not os.path.isdir(folder):
                problems.append("%s: no such folder" % folder)
                continue
            for path in files_under(folder, endings):
                try:
                    texts = gather(path)
                except (ValueError, UnicodeDecodeError) as error:
                    problems.append("%s: cannot read its texts: %s" % (path, error))
                    continue
                reported = set()
                for line, text in texts:
                    for character in text:
                        if character in LAYOUT_ONLY or character in reported:
                            continue
                        lacking = [os.path.basename(font) for font, held in fonts if ord(character) not in held]
                        if lacking:
                            reported.add(character)
                            lacking_count += 1
                            problems.append('%s:%d: U+%04X "%s" is not in %s' % (
                                path, line, ord(character), character, ", ".join(lacking)))
    if problems:
        for problem in problems:
            print(problem, file=sys.stderr)
        if lacking_count:
            print("The browser's fonts lack what %d text(s) above need: add the characters to "
                  "web/fonts/characters.txt" % lacking_count, file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "w") as stamp:
            stamp.write("checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
