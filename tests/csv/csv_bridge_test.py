#!/usr/bin/env python3
"""korvinex-csv against Python's csv module as the reference reader and writer.

Sheets are written by csv.writer and read back by csv.reader; the data files
korvinex-csv writes are read by an item reader written here from the record
rules (a quoted item runs to the next quote, a bare one to the next comma),
so neither side is checked against itself. The last case runs the sheet
through KORVINEX jobs (a sort, a report with the prompt file's headings) on
the script terminal and exports the sorted file again.
"""
import argparse
import csv
import io
import os
import random
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

BIN = None


def run(args, cwd, stdin=b"", timeout=60):
    return subprocess.run([os.path.join(BIN, "korvinex-csv")] + args, cwd=cwd, input=stdin,
                          capture_output=True, timeout=timeout)


def sheet_bytes(rows, terminator="\r\n", bom=False, last_end=True):
    buffer = io.StringIO()
    csv.writer(buffer, lineterminator=terminator).writerows(rows)
    text = buffer.getvalue()
    if not last_end:
        text = text[: -len(terminator)]
    return (b"\xef\xbb\xbf" if bom else b"") + text.encode("utf-8")


def sheet_rows(data):
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))


def item_fields(line, count):
    """The fields of a record line by the item rules, or None when the line
    does not hold exactly COUNT items."""
    fields, pos = [], 0
    for k in range(count):
        if line[pos:pos + 1] == b'"':
            close = line.find(b'"', pos + 1)
            close = len(line) if close < 0 else close
            fields.append(line[pos + 1:close])
            pos = close
            if pos < len(line):
                comma = line.find(b",", pos + 1)
                pos = len(line) if comma < 0 else comma
        else:
            comma = line.find(b",", pos)
            end = len(line) if comma < 0 else comma
            fields.append(line[pos:end])
            pos = end
        if pos < len(line):
            if k == count - 1:
                return None
            pos += 1
        elif k != count - 1:
            return None
    return fields


def record_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data:
        return []
    assert data.endswith(b"\r\n"), "a data file ends with CR LF"
    return data[:-2].split(b"\r\n")


def prompt_file(path):
    lines = record_lines(path)
    count, kind = lines[0].split(b",")
    return int(count), kind.strip(b'"').decode(), [item_fields(l, 1)[0] for l in lines[1:]]


class Scratch(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="korvinex-csv-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def csv(self, *args):
        return run(list(args), self.dir)


# name, rows, how the sheet is written, options of the import, last-field type
ROUND_TRIPS = [
    ("quoted commas and semicolons",
     [["Name", "Street", "City"], ["Smith, John", "12 Oak St; Apt 4", "Boston, MA"],
      ["Lee", "1 Elm", "Denver"]], {}, [], "C"),
    ("empty cells", [["A", "B", "C"], ["", "", ""], ["x", "", "7"]], {}, [], "C"),
    ("leading and trailing blanks", [["Name", "Note"], ["  lead", "trail  "], [" both ", "x"]],
     {}, [], "C"),
    ("numbers in the last column",
     [["Item", "Qty"], ["a", "42"], ["b", "-3.5"], ["c", "1E5"], ["d", "  7"], ["e", "2.50"]],
     {}, [], "N"),
    ("a last column with one text", [["Item", "Qty"], ["a", "42"], ["b", "n/a"]], {}, [], "C"),
    ("a number with a thousands comma", [["Item", "Qty"], ["a", "1,234"]], {}, [], "C"),
    ("byte-order mark, LF, no end on the last line", [["Name", "Amount"], ["Ann", "10"]],
     {"bom": True, "terminator": "\n", "last_end": False}, [], "N"),
    ("one column with an empty cell", [["Only"], [""], ["x"]], {}, [], "C"),
    ("UTF-8 kept as it is", [["Name"], ["M\u00fcller"], ["\u65e5\u672c"]], {}, [], "C"),
    ("code page 437", [["Name", "City"], ["M\u00fcller", "Z\u00fcrich"], ["\u00c7a", "\u00a35 \u00bd"]],
     {}, ["--charset", "cp437"], "C"),
    ("no header row", [["1", "x"], ["2", "y"]], {}, ["--no-header"], "C"),
    ("forty columns", [[f"F{k}" for k in range(1, 41)], [str(k) for k in range(1, 41)]], {}, [],
     "N"),
    ("a header name with a comma", [["Last, First", "Zip"], ["Doe, Jane", "02134"]], {}, [], "N"),
    ("a header row only", [["Name", "Amount"]], {}, [], "C"),
    ("a record line of 32760 bytes", [["Long"], ["x" * 32758]], {}, [], "C"),
    ("a cell of 32760 bytes", [["Long"], ["9" * 32760]], {}, [], "N"),
]


class RoundTrip(Scratch):
    def test_sheets_come_in_as_their_cells_and_go_out_as_they_came(self):
        for name, rows, how, options, kind in ROUND_TRIPS:
            with self.subTest(name):
                cp437 = "cp437" in options
                header = "--no-header" not in options
                self.write("S.csv", sheet_bytes(rows, **how))
                for old in ("D.DAT", "D.PMT", "OUT.csv"):
                    if os.path.exists(self.path(old)):
                        os.remove(self.path(old))
                done = self.csv("import", *options, "S.csv", "D.DAT")
                self.assertEqual(done.returncode, 0, done.stderr)
                encoding = "cp437" if cp437 else "utf-8"
                cells = [[c.encode(encoding) for c in row] for row in rows]
                data = cells[1:] if header else cells
                lines = record_lines(self.path("D.DAT"))
                self.assertEqual([item_fields(l, len(rows[0])) for l in lines], data)
                # The programs tell the last field's type from the way a record ends.
                for line in lines:
                    self.assertEqual(line.endswith(b'"'), kind == "C", line)
                if header:
                    self.assertEqual(prompt_file(self.path("D.PMT")),
                                     (len(rows[0]), kind, cells[0]))
                else:
                    self.assertFalse(os.path.exists(self.path("D.PMT")))
                done = self.csv("export", *options, "D.DAT", "OUT.csv")
                self.assertEqual(done.returncode, 0, done.stderr)
                out = self.read("OUT.csv")
                self.assertEqual(sheet_rows(out), rows)
                # Quotes only where Python's writer puts them, CR LF.
                self.assertEqual(out, sheet_bytes(rows))

    def test_replace_quotes_writes_apostrophes(self):
        self.write("S.csv", sheet_bytes([["Say", "N"], ['"hi"', "1"], ['a"b', "2"]]))
        done = self.csv("import", "--replace-quotes", "S.csv", "D.DAT")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(record_lines(self.path("D.DAT")), [b"'hi',1", b"a'b,2"])

    def test_byte_order_mark_on_export(self):
        self.write("D.DAT", b'"x",1\r\n')
        done = self.csv("export", "--no-header", "--bom", "D.DAT", "OUT.csv")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.read("OUT.csv"), b"\xef\xbb\xbfx,1\r\n")


# name, sheet bytes, options, what the message says
IMPORT_REFUSALS = [
    ("a quote in a bare cell", b'A,B\r\nx,say "hi"\r\n', [], 'row 2, column 2: a double quote'),
    ("a doubled quote", b'A,B\r\nx,"say ""hi"""\r\n', [], "row 2, column 2: a double quote"),
    ("a quote in the header", b'A,"B""s"\r\nx,y\r\n', [], "row 1, column 2: a double quote"),
    ("a line break in a cell", b'A,B\r\n"two\r\nlines",x\r\n', [], "row 2, column 1: a line break"),
    ("41 columns", ",".join(f"F{k}" for k in range(41)).encode() + b"\r\n", [],
     "row 1: more than 40 columns"),
    ("a row of fewer cells", b"A,B\r\nx,y\r\n\r\nz\r\n", [], "row 4: 1 cell, the header has 2"),
    ("a row of more cells, no header", b"x\r\ny,z\r\n", ["--no-header"],
     "row 2: 2 cells, the first row has 1"),
    ("a cell over 32760 bytes", b"A\r\n" + b"x" * 32761 + b"\r\n", [],
     "row 2, column 1: a cell over 32760 bytes"),
    ("a record line over 32760 bytes", b"A,B\r\n" + b"x" * 20000 + b"," + b"y" * 20000 + b"\r\n",
     [], "row 2: a record line of 40003 bytes"),
    ("a Ctrl-Z", b"A\r\nx\x1ay\r\n", [], "row 2, column 1: a Ctrl-Z"),
    ("text after a closing quote", b'A\r\n"x"y\r\n', [], "row 2, column 1: text after the closing"),
    ("a quote that never closes", b'A\r\n"x,y\r\n', [], "row 2, column 1: a quoted cell that never"),
    ("an empty sheet", b"", [], "holds no rows"),
    ("only a byte-order mark and blank lines", b"\xef\xbb\xbf\r\n\r\n", [], "holds no rows"),
    ("a character code page 437 lacks", "A\r\n\u20ac5\r\n".encode(), ["--charset", "cp437"],
     "row 2, column 1: the character U+20AC has no code page 437 byte"),
    ("no UTF-8 for code page 437", b"A\r\n\xe9t\xe9\r\n", ["--charset", "cp437"],
     "row 2, column 1: bytes that are not UTF-8"),
]


class Refusals(Scratch):
    def test_import_refuses_what_a_data_file_cannot_hold_and_writes_nothing(self):
        for name, sheet, options, message in IMPORT_REFUSALS:
            with self.subTest(name):
                self.write("S.csv", sheet)
                self.write("D.DAT", b'"old"\r\n')
                self.write("D.PMT", b'1,"C"\r\n"OLD"\r\n')
                done = self.csv("import", *options, "S.csv", "D.DAT")
                self.assertEqual(done.returncode, 1)
                self.assertIn("S.csv " + message if message.startswith("row") else message,
                              done.stderr.decode())
                self.assertEqual(self.read("D.DAT"), b'"old"\r\n')
                self.assertEqual(self.read("D.PMT"), b'1,"C"\r\n"OLD"\r\n')
                self.assertEqual(sorted(os.listdir(self.dir)), ["D.DAT", "D.PMT", "S.csv"])

    def test_export_stops_at_a_record_that_does_not_split(self):
        cases = [
            (b'a,"b"\r\nc,"d","e"\r\n', "D.DAT record 2: does not split into 2 fields"),
            (b'a,"b"\r\nc\r\n', "D.DAT record 2: does not split into 2 fields"),
            (b'a,"b"\r\n\r\nc,"d"\r\n', "D.DAT record 2: does not split"),  # a blank line is a record
            (b'a,b\r\nc,"d\re"\r\n', "D.DAT record 2: does not split"),  # a bare CR ends an item
        ]
        for data, message in cases:
            with self.subTest(data):
                self.write("D.DAT", data)
                self.write("OUT.csv", b"old\r\n")
                done = self.csv("export", "--no-header", "D.DAT", "OUT.csv")
                self.assertEqual(done.returncode, 1)
                self.assertIn(message, done.stderr.decode())
                self.assertEqual(self.read("OUT.csv"), b"old\r\n")
                self.assertEqual(sorted(os.listdir(self.dir)), ["D.DAT", "OUT.csv"])

    def test_export_header_row_from_the_prompt_file(self):
        self.write("D.DAT", b'Lee,"Denver, CO",7\r\nFixed,x,"fill "   \r\nBare,x,9    \r\n\r\n\r\n')
        self.write("D.PMT", b'3,"N"\r\n"Name      "\r\n"City"\r\n"Amount"\r\n')
        self.write("OTHER.PMT", b'3,"N"\r\n"A"\r\n"B"\r\n"C"\r\n')
        self.write("SHORT.PMT", b'2,"N"\r\n"A"\r\n"B"\r\n')
        self.write("CUT.PMT", b'3,"N"\r\n"A"\r\n')
        # The fill of a fixed-length record goes, blanks inside quotes stay, the
        # blank lines after the last record are no records.
        body = 'Lee,"Denver, CO",7\r\nFixed,x,fill \r\nBare,x,9\r\n'
        self.assertEqual(self.csv("export", "D.DAT", "OUT.csv").returncode, 0)
        self.assertEqual(self.read("OUT.csv").decode(), "Name,City,Amount\r\n" + body)
        self.assertEqual(self.csv("export", "--prompts", "other.pmt", "D.DAT", "OUT.csv").returncode, 0)
        self.assertEqual(self.read("OUT.csv").decode(), "A,B,C\r\n" + body)
        for prompts, message in (("SHORT.PMT", "SHORT.PMT: 2 prompts, D.DAT has 3 fields"),
                                 ("CUT.PMT", "CUT.PMT: the prompt file ends before its 3"),
                                 ("NONE.PMT", "NONE.PMT: no prompt file")):
            done = self.csv("export", "--prompts", prompts, "D.DAT", "OUT.csv")
            self.assertEqual(done.returncode, 1, prompts)
            self.assertIn(message, done.stderr.decode())
        os.remove(self.path("D.PMT"))
        done = self.csv("export", "D.DAT", "OUT.csv")
        self.assertEqual(done.returncode, 1)
        self.assertIn("--no-header", done.stderr.decode())


class CommandLine(Scratch):
    def test_bad_command_lines_end_with_status_2(self):
        self.write("S.csv", b"A\r\nx\r\n")
        self.write("S.PMT", b'1,"C"\r\n"A"\r\n')
        for args in ([], ["sort"], ["import", "S.csv"], ["import", "S.csv", "D.DAT", "E.DAT"],
                     ["import", "--bom", "S.csv", "D.DAT"], ["export", "--replace-quotes", "a", "b"],
                     ["import", "--charset", "latin1", "S.csv", "D.DAT"],
                     ["import", "--charset"], ["export", "--no-header", "--prompts", "S.PMT", "a", "b"],
                     ["import", "S.csv", "s.csv"], ["import", "S.PMT", "S.DAT"],
                     ["export", "S.csv", "./S.csv"], ["export", "--prompts", "S.PMT", "S.csv", "S.PMT"]):
            with self.subTest(args):
                done = self.csv(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(b"usage: korvinex-csv", done.stderr)
        self.assertEqual(self.read("S.csv"), b"A\r\nx\r\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["S.PMT", "S.csv"])
        for args in (["--help"], ["import", "--help"], ["export", "-h", "x"]):
            done = self.csv(*args)
            self.assertEqual(done.returncode, 0, args)
            self.assertIn(b"--replace-quotes", done.stdout)

    def test_names_that_are_no_regular_files_are_left_alone(self):
        os.mkfifo(self.path("PIPE"))
        os.mkdir(self.path("DIR"))
        self.write("S.csv", b"A\r\nx\r\n")
        self.write("D.DAT", b'"x"\r\n')
        for args in (["import", "PIPE", "D.DAT"], ["import", "S.csv", "DIR"],
                     ["import", "S.csv", "PIPE"], ["export", "--no-header", "PIPE", "O.csv"],
                     ["export", "--no-header", "D.DAT", "PIPE"], ["export", "D.DAT", "DIR"],
                     ["export", "--prompts", "PIPE", "D.DAT", "O.csv"]):
            with self.subTest(args):
                done = self.csv(*args)  # a pipe without a writer would hang a reader
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(b"not a regular file", done.stderr)
        self.assertTrue(stat.S_ISFIFO(os.stat(self.path("PIPE")).st_mode))
        self.assertEqual(os.listdir(self.path("DIR")), [])
        self.assertEqual(sorted(os.listdir(self.dir)), ["D.DAT", "DIR", "PIPE", "S.csv"])


NAMES = ["ADAMS", "BAKER", "CLARK", "EVANS", "FOX", "GRAY", "JONES", "MILLER", "NASH", "QUINN"]


class ThroughKorvinex(Scratch):
    def korvinex(self, keys):
        env = {k: v for k, v in os.environ.items() if not k.startswith("KORVINEX_")}
        env.update(KORVINEX_CONSOLE="script", KORVINEX_HOME=BIN,
                   KORVINEX_SCREEN_LOG=self.path("screen.log"))
        done = subprocess.run([os.path.join(BIN, "korvinex")], input=keys, cwd=self.dir, env=env,
                              capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_sheet_sorted_and_reported_by_korvinex_comes_back_with_its_values(self):
        rng = random.Random(7)
        header = ["Name", "City", "Amount"]
        names = rng.sample([a + b for a in NAMES for b in NAMES], 60)
        rows = [[name, rng.choice(["Boston, MA", "Denver", " Salem", "Provo; UT", ""]),
                 f"{rng.randint(-999, 99999) / 100:.2f}"] for name in names]
        self.write("SHEET.csv", sheet_bytes([header] + rows, bom=True))
        done = self.csv("import", "SHEET.csv", "CUST.DAT")
        self.assertEqual(done.returncode, 0, done.stderr)
        # Option 1: sort CUST.DAT on field 1 (10 characters, ascending) into SORTED.DAT.
        self.korvinex(b"\r1\r1\rCCUST.DAT\r\rSORTED.DAT\r \r1\rC\r10\rAVQ\r")
        self.write("SORTED.PMT", self.read("CUST.PMT"))
        done = self.csv("export", "SORTED.DAT", "SORTED.csv")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sheet_rows(self.read("SORTED.csv")),
                         [header] + sorted(rows, key=lambda r: r[0]))
        # Option 4: a quick printer listing of the three fields under the
        # prompt file's headings.
        self.korvinex(b"\r1\r4\rCUST.DAT\r\r\rNP\r\r\rCUST.PMT\rYN8\r1\r2\r3N\r\r\rN\r\r\r\rNQ\r")
        printed = self.read("PRINTER.TXT").decode().split("\r\n")
        heading = next(l for l in printed if l.startswith("Name"))
        self.assertEqual(heading.split(), header)
        listed = [l for l in printed if l[:1].isupper() and not l.startswith("Name")]
        self.assertEqual([l.split()[0] for l in listed], names)
        for line, row in zip(listed, rows):
            self.assertTrue(line.rstrip().endswith(row[2].lstrip("0") or "0"), (line, row))
            if row[1].strip():
                self.assertIn(row[1].strip(), line)


def main():
    global BIN
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    args, rest = parser.parse_known_args()
    BIN = os.path.abspath(args.bin)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=1)


if __name__ == "__main__":
    main()
