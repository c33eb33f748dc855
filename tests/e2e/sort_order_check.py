#!/usr/bin/env python3
"""Whole-system sorts too large for a case folder, checked by an order test.

Each case makes its input here, runs KORVINEX from the main menu on the
script terminal with the real modules, and checks the output without
sorting anything itself: the output (with the rejected records) is a
permutation of the input records, each adjacent pair is in order by the
job's key rules, the selection is right record by record, and no work
file is left.
"""
import argparse
import csv
import os
import random
import shutil
import subprocess
import sys
import tempfile

FIRST = ["JOHN", "Mary", "ann", "Bob", "O'NEIL", "Lee", "kim", "Al", "Sue", "Tom"]
LAST = ["Smith", "adams", "BAKER", "Clark", "Evans", "fox", "Gray", "Jones", "Miller", "Nash",
        "O-Brien", "O Brien", "Public", "Quinn"]
CITY = ["Boston, MA", "Austin, TX", "Denver, CO", "Salem, OR", "Provo, UT"]


def make_records(count, seed):
    rng = random.Random(seed)
    lines = []
    for k in range(count):
        name = f"{rng.choice(LAST)}, {rng.choice(FIRST)}"
        street = f"{rng.randint(1, 999)} {rng.choice(['Oak', 'elm', 'Pine', 'Birch-Ln'])} St"
        if k % 7 == 0:
            street += ", Apt " + str(rng.randint(1, 40))
        city = f"{rng.choice(CITY)} {rng.randint(10000, 99999)}"
        amount = f"{rng.randint(0, 99999) / 100:.2f}"
        lines.append(f'"{name}","{street}","{city}",{amount}')
    return lines


def fields(line):
    return next(csv.reader([line]))


def collation(c):
    if "0" <= c <= "9":
        return ord(c) - ord("0") + 1
    if "A" <= c <= "Z":
        return ord(c) - ord("A") + 11
    if "a" <= c <= "z":
        return ord(c) - ord("a") + 11
    return 0


def character_key(field, width):
    text = "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in field)
    return (text + "#" * width)[:width]


CASES = {
    # name: option, records, field, width, order, selection (field, value) or None
    "option1-2001": ("1", 2001, 2, 10, "A", None),
    "option1-100000": ("1", 100000, 1, 20, "D", None),
    "option3-2001": ("3", 2001, 1, 8, "A", (4, 500.0)),
    "option3-100000": ("3", 100000, 2, 10, "D", (4, 250.0)),
}


def keys_for(option, field, width, order, selection):
    keys = "\r1\r" + option + "\rC" + "IN.TXT\r\rOUT.TXT\r" + " " + "\r"
    keys += f"{field}\rC\r{width}\r{order}"
    if selection:
        keys += f"\rF{selection[0]}\rNIGT{selection[1]:g}\rREJ.TXT\r"
    return keys + "VQ\r"


def check_order(lines, option, field, width, order, stable):
    """Adjacent records in order; equal keys in input order when stable."""
    for a, b in zip(lines, lines[1:]):
        ka = character_key(fields(a[1])[field - 1], width)
        kb = character_key(fields(b[1])[field - 1], width)
        if option == "1":
            ka, kb = [collation(c) for c in ka], [collation(c) for c in kb]
        if order == "D":
            ka, kb = kb, ka
        if ka > kb:
            return f"out of order: {a[1]!r} before {b[1]!r}"
        same = ka == kb
        if stable and same and a[0] > b[0]:
            return f"equal keys out of input order: {a[1]!r} before {b[1]!r}"
    return None


def run(case, bin_dir, keep):
    option, count, field, width, order, selection = CASES[case]
    scratch = tempfile.mkdtemp(prefix="korvinex-sort-")
    try:
        records = make_records(count, seed=count + int(option))
        with open(os.path.join(scratch, "IN.TXT"), "wb") as f:
            f.write("".join(r + "\r\n" for r in records).encode())
        env = {k: v for k, v in os.environ.items() if not k.startswith("KORVINEX_")}
        env.update(KORVINEX_CONSOLE="script", KORVINEX_HOME=bin_dir,
                   KORVINEX_SCREEN_LOG=os.path.join(scratch, "screen.log"))
        keys = keys_for(option, field, width, order, selection).encode()
        result = subprocess.run([os.path.join(bin_dir, "korvinex")], input=keys, cwd=scratch,
                                env=env, capture_output=True, timeout=600)
        if result.returncode != 0:
            return f"exit status {result.returncode}: {result.stderr.decode(errors='replace')}"
        left = [n for n in os.listdir(scratch) if n.endswith(".$$$")]
        if left:
            return f"work files left: {left}"

        def read(name):
            path = os.path.join(scratch, name)
            if not os.path.exists(path):
                return []
            data = open(path, "rb").read().decode()
            return data.split("\r\n")[:-1] if data else []

        out, rejected = read("OUT.TXT"), read("REJ.TXT")
        index = {}
        for k, r in enumerate(records):
            index.setdefault(r, []).append(k)
        # A permutation of the input: every input line exactly once.
        if sorted(out + rejected) != sorted(records):
            return "output and rejected records are not a permutation of the input"
        taken = {}

        def numbered(lines):
            result_lines = []
            for line in lines:
                n = taken.get(line, 0)
                taken[line] = n + 1
                result_lines.append((index[line][n], line))
            return result_lines

        # The sequence counter keeps equal keys in input order up to 8999 records.
        stable = count <= 8998
        for name, lines in (("output", out), ("rejected", rejected)):
            problem = check_order(numbered(lines), option, field, width, order, stable)
            if problem:
                return f"{name}: {problem}"
        if selection:
            for line in out:
                if not float(fields(line)[selection[0] - 1]) > selection[1]:
                    return f"included although not greater: {line!r}"
            for line in rejected:
                if float(fields(line)[selection[0] - 1]) > selection[1]:
                    return f"rejected although greater: {line!r}"
        elif rejected:
            return "records rejected without a selection"
        return None
    finally:
        if keep:
            print("kept", scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--case", required=True, choices=sorted(CASES))
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    problem = run(args.case, os.path.abspath(args.bin), args.keep)
    if problem:
        print(f"FAIL {args.case}: {problem}")
        return 1
    print(f"ok {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
