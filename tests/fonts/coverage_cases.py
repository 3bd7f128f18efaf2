#!/usr/bin/python3
"""The font coverage check (web/fonts/check_coverage.py) on small fixtures: it passes texts
the subset holds and fails, naming the file, the line and the character, on one it lacks,
whether a content string, a code literal or a page's shown text; comments, scripts and
styles are never shown and never count.

    coverage_cases.py CHECK_SCRIPT CHARACTERS_FILE FONT_TTF
"""
import os
import subprocess
import sys
import tempfile

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

# name, fonts (subset names), sources, exit status, what the output must and must not hold
CASES = [
    ("the covered fixture passes", ["full"], ["--content", "covered/content", "--code", "covered/code",
                                             "--pages", "covered/pages"], 0, [], ["U+"]),
    ("a content string's character is named with its file and line", ["full"],
     ["--content", "uncovered/content"], 1, ['room.json:3: U+2603 "\u2603" is not in full.woff2'], ["U+2713"]),
    ("a code literal's character counts, a comment's does not", ["full"],
     ["--code", "uncovered/code"], 1, ['shown.cpp:4: U+2603 "\u2603"'], ["U+2713"]),
    ("a page's alt text counts, its script does not", ["full"],
     ["--pages", "uncovered/pages"], 1, ['page.html:4: U+265E "\u265e"'], ["U+2713"]),
    ("each font is held to it: the one lacking the character is named", ["full", "no-dot"],
     ["--content", "covered/content"], 1, ['room.json:2: U+00B7 "\u00b7" is not in no-dot.woff2'], ["full.woff2"]),
    ("a folder that is not there fails the check", ["full"], ["--pages", "missing"], 1, ["missing: no such folder"], []),
]


def listed_codes(characters):
    """The code points of a pyftsubset --unicodes-file: U+XXXX and U+XXXX-YYYY, '#' comments."""
    codes = []
    for line in open(characters):
        for token in line.split("#")[0].split():
            first, _, last = token[2:].partition("-")
            codes.extend(range(int(first, 16), int(last or first, 16) + 1))
    return codes


def subset(ttf, characters, out, drop=None):
    listed = out + ".txt"
    with open(listed, "w") as listing:
        listing.write(" ".join("U+%04X" % code for code in listed_codes(characters) if code != drop))
    subprocess.run(["pyftsubset", ttf, "--unicodes-file=" + listed, "--flavor=woff2", "--output-file=" + out],
                   check=True, stderr=subprocess.DEVNULL)


def main():
    check, characters, ttf = sys.argv[1:4]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        fonts = {"full": os.path.join(folder, "full.woff2"), "no-dot": os.path.join(folder, "no-dot.woff2")}
        subset(ttf, characters, fonts["full"])
        subset(ttf, characters, fonts["no-dot"], drop=0xB7)
        for name, names, sources, status, wanted, unwanted in CASES:
            args = [sys.executable, check]
            for font in names:
                args += ["--font", fonts[font]]
            args += [os.path.join(FIXTURES, s) if i % 2 else s for i, s in enumerate(sources)]
            run = subprocess.run(args, capture_output=True, text=True)
            output = run.stdout + run.stderr
            problems = []
            if run.returncode != status:
                problems.append("exit status %d, expected %d" % (run.returncode, status))
            problems += ["no %r" % text for text in wanted if text not in output]
            problems += ["an unexpected %r" % text for text in unwanted if text in output]
            print("%s: %s" % ("ok" if not problems else "FAILED", name))
            for problem in problems:
                print("  " + problem)
            if problems:
                print("  output:\n    " + output.replace("\n", "\n    "))
                failures += 1
    print("%d passed, %d failed" % (len(CASES) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
