#!/usr/bin/env python3
"""Checks the outputs the utf-8 cases expect of a UTF-8 mailing list.

usage: charset_columns.py CASES_DIR

The runner makes sure every charset-* case leaves exactly its expected/
files; this checks that those files are what a user of UTF-8 data expects:
valid UTF-8, and report columns that line up on the screen cell by cell.
Widths are computed here by the rule the programs follow: a combining mark
or another zero-width character takes no cell, an East Asian wide or
full-width character two, every other character one.
"""

import os
import sys
import unicodedata


def width(ch):
    cp = ord(ch)
    if cp >= 0x300:
        category = unicodedata.category(ch)
        if category in ("Mn", "Me") or (category == "Cf" and cp != 0xAD):
            return 0
        if 0x1160 <= cp <= 0x11FF:
            return 0
        if unicodedata.east_asian_width(ch) in ("W", "F"):
            return 2
    return 1


def cells(text):
    return sum(width(ch) for ch in text)


def fitted(text, room):
    """TEXT cut to whole characters within ROOM cells, filled with blanks."""
    out, used = "", 0
    for ch in text:
        w = width(ch)
        if used + w > room:
            break
        out += ch
        used += w
    return out + " " * (room - used)


def records(case, name):
    with open(os.path.join(case, "input", name), encoding="utf-8") as f:
        return [line.rstrip("\r\n").split(",") for line in f if line.strip()]


def lines_of(case, name):
    with open(os.path.join(case, "expected", name), "rb") as f:
        data = f.read()
    return data.decode("utf-8", "replace").split("\r\n")  # all_utf8 reports bad bytes


class Checks:
    def __init__(self, cases):
        self.cases = cases
        self.failures = []

    def case(self, name):
        return os.path.join(self.cases, "charset-" + name)

    def expect(self, condition, what):
        if not condition:
            self.failures.append(what)

    def all_utf8(self):
        for name in sorted(os.listdir(self.cases)):
            expected = os.path.join(self.cases, name, "expected")
            if not name.startswith("charset-") or not os.path.isdir(expected):
                continue
            for file in sorted(os.listdir(expected)):
                with open(os.path.join(expected, file), "rb") as f:
                    try:
                        f.read().decode("utf-8")
                    except UnicodeDecodeError as e:
                        self.failures.append("%s/%s is not UTF-8: %s" % (name, file, e))

    def data_lines(self, case, file, mail):
        """The lines of FILE that show a record of MAIL, in record order."""
        found = []
        for line in lines_of(case, file):
            for record in mail:
                if line.startswith(fitted(record[0], 8).rstrip()) and record not in [
                    r for r, _ in found
                ]:
                    found.append((record, line))
                    break
        return found

    def designed_report(self):
        # Name 8 cells, a blank, city 5, the amount right-aligned.
        case = self.case("option4-designed-disk")
        mail = records(case, "MAIL.TXT")
        shown = self.data_lines(case, "OUT.TXT", mail)
        self.expect(len(shown) == len(mail), "designed report: a record line is missing")
        ends = set()
        for record, line in shown:
            self.expect(
                line.startswith(fitted(record[0], 8) + " " + fitted(record[1], 5)),
                "designed report: columns of %r: %r" % (record[0], line),
            )
            ends.add(cells(line))
        self.expect(len(ends) == 1, "designed report: amounts end in columns %s" % sorted(ends))
        # The heading of the amount (with an accent) ends where the amounts do.
        headings = [line for line in lines_of(case, "OUT.TXT") if line.startswith("NAME ")]
        self.expect(
            len(headings) == 1 and {cells(headings[0].rstrip())} == ends,
            "designed report: headings %r end elsewhere than the amounts" % headings,
        )

    def quick_listing(self):
        # Every field starts in the same column in every line.
        case = self.case("option4-quick-disk")
        mail = records(case, "MAIL.TXT")
        shown = self.data_lines(case, "OUT.TXT", mail)
        self.expect(len(shown) == len(mail), "quick listing: a record line is missing")
        starts = set()
        for record, line in shown:
            city = line.find(record[1], len(record[0]))
            self.expect(city > 0, "quick listing: no city in %r" % line)
            starts.add((cells(line[:city]), cells(line)))
        self.expect(len(starts) == 1, "quick listing: columns differ: %s" % sorted(starts))

    def block_format(self):
        # Three cells of 26 columns on every line of a record's block: each
        # "first line" cell starts in its column, and no character stands
        # across the edge of a cell.
        case = self.case("option4-block-format")
        lines = lines_of(case, "PRINTER.TXT")
        body = [line for line in lines if line.startswith(": ") or line.startswith(" " * 26)]
        self.expect(len(body) >= 6, "block format: too few lines")
        for line in body:
            self.expect(cells(line) == 78, "block format: %d columns: %r" % (cells(line), line))
            column = 0
            for i, ch in enumerate(line):
                if ch == ":" and line[i + 1 : i + 2] == " " and (i == 0 or line[i - 1] == " "):
                    self.expect(column % 26 == 0, "block format: a cell at %d: %r" % (column, line))
                self.expect(
                    column // 26 == (column + width(ch) - 1) // 26 or width(ch) == 0,
                    "block format: %r across a cell's edge: %r" % (ch, line),
                )
                column += width(ch)

    def run(self):
        self.all_utf8()
        self.designed_report()
        self.quick_listing()
        self.block_format()
        for failure in self.failures:
            print("FAIL " + failure)
        return 1 if self.failures else 0


def main():
    if len(sys.argv) != 2:
        print(__doc__.splitlines()[2])
        return 2
    return Checks(sys.argv[1]).run()


if __name__ == "__main__":
    sys.exit(main())
