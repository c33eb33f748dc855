#!/usr/bin/env python3
"""A whole-system case on a file too large to keep in the repository.

usage: update_large.py --bin BUILD/bin --gen-data BUILD/bench/gen_data

100,000 mailing-list records made by gen_data, filled to one length as
option 10 would, are updated by option 9 from the hand-off KORVINEX leaves:
record 70,000 reached by number (R), then a key index on the name and a
search for the one name only record 99,999 holds. The case folder is made in
a scratch folder and run by run_case.py like any other.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import run_case

RECORDS = 100000
BY_NUMBER = 70000
BY_KEY = 99999
UNIQUE_NAME = b"ZELDA QUIXOTE"


def make_case(case, gen_data):
    lines = subprocess.run([gen_data, str(RECORDS)], check=True, capture_output=True).stdout
    lines = lines.split(b"\r\n")[:-1]
    # Names are bare and hold no comma: the first comma ends field 1.
    line = lines[BY_KEY - 1]
    lines[BY_KEY - 1] = UNIQUE_NAME + line[line.index(b",") :]
    width = max(len(line) for line in lines)
    os.makedirs(os.path.join(case, "input"))
    with open(os.path.join(case, "input", "MAIL.DAT"), "wb") as f:
        f.write(b"".join(line.ljust(width) + b"\r\n" for line in lines))
    with open(os.path.join(case, "input", "ZXYXUESX.$$$"), "wb") as f:
        f.write(b'"9","R","MAIL.DAT",%d,%d,7,"N"\r\n' % (width, RECORDS))
    open(os.path.join(case, "input", "qvzxyxlo.$$$"), "wb").close()
    with open(os.path.join(case, "program"), "w") as f:
        f.write("korvine4\n")
    by_number = lines[BY_NUMBER - 1].split(b",")[0].decode()
    with open(os.path.join(case, "keys"), "w") as f:
        f.write(
            "\\r\n\\r\nNAME\\rSTREET\\rCITY\\rPHONE\\rBORN\\rKIND\\rAMOUNT\\r\\r\nN\n8\\rY\n"
            "# an index on the names, 20 characters\n"
            "Y\n1\\rC\n20\\r\n"
            "R\nR\n%d\\r\n\\r\n"
            "K\nEQ\n%s\\r\n\\r\n\\r\n"
            "S\nN\nY\n\\r\nN\nQ\\r\n" % (BY_NUMBER, UNIQUE_NAME.decode())
        )
    with open(os.path.join(case, "screen"), "w") as f:
        f.write(
            "NUMBER INDEXED TOTAL  =  100000\n"
            "Record  %d  of  100000  COMPARATOR=>NONE  INDEX FIELD=>  1   TYPE=>C\n"
            " 1)NAME    : %s\n"
            "Record  %d  of  100000  COMPARATOR=>EQ  INDEX FIELD=>  1   TYPE=>C\n"
            " 1)NAME    : %s\n"
            "KORVINEX MAIN MENU\n" % (BY_NUMBER, by_number, BY_KEY, UNIQUE_NAME.decode())
        )
    with open(os.path.join(case, "leftover"), "w") as f:
        f.write("pmtzxy$.$$$\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder of the built programs")
    parser.add_argument("--gen-data", required=True, help="the data generator")
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="korvinex-large-")
    try:
        case = os.path.join(scratch, "update-large-file")
        make_case(case, args.gen_data)
        return run_case.run_case(case, args.bin, False)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
