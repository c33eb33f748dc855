#!/usr/bin/env python3
"""Runs one whole-system case folder (see README.md) and reports what differs.

usage: run_case.py --bin BUILD/bin CASE_DIR [--keep]

The case runs in a fresh scratch folder: work/ is the current directory of
the program, drives/X/ the folder mapped as drive X:, stubs/ the stand-in
modules (@STUBS@), screen.log the screen log.

The character set is chosen explicitly, never left to the locale: a case
with a charsets file runs in the settings it lists (cp437 and utf-8: both
must pass and agree); one that sets KORVINEX_CHARSET in its env runs in
that one; a case with
expected-cp437/ or screen-cp437 runs in utf-8 against expected/ and screen
and in cp437 against those; any other runs in cp437, and when its keys and
files are plain ASCII, in utf-8 as well, where it must pass and leave the
same files and the same screen log.
"""

import argparse
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
STUB_SOURCE = os.path.join(HERE, "stubs", "module_stub")
STUB_MODULES = ("korvine1", "korvine4", "korvine6")
TIMEOUT_SECONDS = 120
# The exit status of a case that cannot run here (ctest SKIP_RETURN_CODE).
SKIPPED = 77

# Runs the program with each small drive a file system of its own size, in a
# private mount namespace: mounted over the drive's folder, filled with what
# the case put there, and copied out again when the program has ended (the
# mounts go with the namespace). $1 is the folder for the marker that the
# mounts were made, then groups of mount point, size, staging folder and
# result folder up to "--", then the program.
SMALL_DRIVES_SCRIPT = r"""
marker=$1; shift
drives=""
while [ "$1" != "--" ]; do
  mount -t tmpfs -o "size=$2" korvinex-drive "$1" || exit 1
  cp -R "$3/." "$1/" || exit 1
  drives="$drives $1=$4"
  shift 4
done
shift
: > "$marker"
"$@"
status=$?
for pair in $drives; do cp -R "${pair%%=*}/." "${pair#*=}/"; done
exit $status
"""

ESCAPES = {
    "r": b"\r",
    "e": b"\x1b",
    "b": b"\x08",
    "c": b"\x03",
    "0": b"\x00",
    "w": b"\x00\xfe",
    "n": b"\n",
    "\\": b"\\",
    "#": b"#",
}


def parse_keys(text):
    """The bytes of a key script: line ends dropped, # comment lines, escapes."""
    out = bytearray()
    for line in text.split(b"\n"):
        if line.endswith(b"\r"):
            line = line[:-1]
        if line.startswith(b"#"):
            continue
        i = 0
        while i < len(line):
            ch = line[i : i + 1]
            if ch != b"\\":
                out += ch
                i += 1
                continue
            code = line[i + 1 : i + 2].decode("latin-1")
            if code == "x":
                digits = line[i + 2 : i + 4].decode("latin-1")
                if not re.fullmatch(r"[0-9A-Fa-f]{2}", digits):
                    raise ValueError("bad \\x escape in keys: %r" % line)
                out.append(int(digits, 16))
                i += 4
            elif code in ESCAPES:
                out += ESCAPES[code]
                i += 2
            else:
                raise ValueError("unknown escape \\%s in keys: %r" % (code, line))
    return bytes(out)


def read_lines(path):
    """The non-empty lines of a small text file of the case, or []."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\r\n") for line in f if line.strip()]


def copy_tree(source, target):
    if os.path.isdir(source):
        shutil.copytree(source, target, dirs_exist_ok=True, symlinks=True)


def drive_letters(case):
    letters = set()
    for folder in (os.path.join(case, "drives"), os.path.join(case, "expected", "drives")):
        if os.path.isdir(folder):
            letters.update(name.upper() for name in os.listdir(folder) if len(name) == 1)
    letters.update(small_drive_sizes(case))
    for line in (
        read_lines(os.path.join(case, "absent"))
        + read_lines(os.path.join(case, "leftover"))
        + read_lines(os.path.join(case, "pipes"))
    ):
        m = re.match(r"drives/([A-Za-z])/", line)
        if m:
            letters.add(m.group(1).upper())
    return sorted(letters)


def make_stubs(folder, bin_dir):
    """Stand-in modules that keep the hand-off and chain back to the real KORVINEX."""
    os.makedirs(folder)
    for name in STUB_MODULES:
        target = os.path.join(folder, name)
        shutil.copyfile(STUB_SOURCE, target)
        os.chmod(target, 0o755)
    print_job = os.path.join(folder, "print_job")
    shutil.copyfile(os.path.join(HERE, "stubs", "print_job"), print_job)
    os.chmod(print_job, 0o755)
    for name in os.listdir(bin_dir):
        if name not in STUB_MODULES and not os.path.exists(os.path.join(folder, name)):
            os.symlink(os.path.join(bin_dir, name), os.path.join(folder, name))


def case_path(scratch, name):
    """Where a name of expected/, absent or leftover lies: drives/X/... or work/..."""
    if re.match(r"drives/[A-Za-z]/", name):
        return os.path.join(scratch, "drives", name[7].upper(), name[9:])
    return os.path.join(scratch, "work", name)


def small_drive_sizes(case):
    """{letter: size} from the case's small_drives ("B 8k" a line)."""
    sizes = {}
    for line in read_lines(os.path.join(case, "small_drives")):
        letter, size = line.split()
        sizes[letter.upper()] = size
    return sizes


def small_drives_command(scratch, sizes, command):
    """The command that runs COMMAND with the small drives mounted, and the
    marker file that tells they were; the drives' files move to staging
    folders first, their results come back in restore_small_drives."""
    marker = os.path.join(scratch, "small-drives-mounted")
    args = ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", SMALL_DRIVES_SCRIPT]
    args += ["sh", marker]
    for letter, size in sorted(sizes.items()):
        folder = os.path.join(scratch, "drives", letter)
        stage = os.path.join(scratch, "small", letter, "stage")
        result = os.path.join(scratch, "small", letter, "result")
        os.makedirs(result)
        shutil.move(folder, stage)
        os.makedirs(folder)
        args += [folder, size, stage, result]
    return args + ["--"] + command, marker


def restore_small_drives(scratch, sizes):
    for letter in sizes:
        folder = os.path.join(scratch, "drives", letter)
        shutil.rmtree(folder)
        shutil.copytree(os.path.join(scratch, "small", letter, "result"), folder, symlinks=True)


def describe_difference(expected, actual):
    for i, (a, b) in enumerate(zip(expected, actual)):
        if a != b:
            return "first difference at byte %d: expected %r, got %r" % (
                i,
                expected[max(0, i - 10) : i + 20],
                actual[max(0, i - 10) : i + 20],
            )
    return "lengths differ: expected %d bytes, got %d" % (len(expected), len(actual))


def leftover_work_files(scratch, allowed):
    found = []
    for root, _, files in os.walk(scratch):
        rel_root = os.path.relpath(root, scratch)
        top = rel_root.split(os.sep)[0]
        if top not in ("work", "drives"):
            continue
        for name in files:
            if not name.lower().endswith(".$$$"):
                continue
            rel = os.path.relpath(os.path.join(root, name), scratch)
            if rel.startswith("work" + os.sep + "handoff" + os.sep):
                continue  # kept by the stand-in modules on purpose
            shown = rel[len("work") + 1 :] if rel.startswith("work" + os.sep) else rel
            shown = shown.replace(os.sep, "/")
            if shown not in allowed:
                found.append(shown)
    return found


def check_screen(log_text, wanted):
    """Each wanted line is a substring of a log line, in order, scanning forward."""
    lines = log_text.splitlines()
    at = 0
    for want in wanted:
        while at < len(lines) and want not in lines[at]:
            at += 1
        if at == len(lines):
            return "screen line not found (in order): %r" % want
        at += 1
    return None


def ascii_keys(keys):
    """True when no key is a character beyond ASCII (a scan code after the
    extended-key prefix is not a character)."""
    i = 0
    while i < len(keys):
        if keys[i] == 0:
            i += 2  # a scan code, or the typed-while-busy mark before a key
        elif keys[i] >= 0x80:
            return False
        else:
            i += 1
    return True


def ascii_case(case):
    """True when the keys and every file of the case are plain ASCII."""
    with open(os.path.join(case, "keys"), "rb") as f:
        if not ascii_keys(parse_keys(f.read())):
            return False
    for root, _, files in os.walk(case):
        for name in files:
            if name == "keys":
                continue
            with open(os.path.join(root, name), "rb") as f:
                if any(b >= 0x80 for b in f.read()):
                    return False
    return True


def case_charsets(case):
    """The settings of KORVINEX_CHARSET the case runs in."""
    chosen = [line.strip() for line in read_lines(os.path.join(case, "charsets"))]
    if chosen:
        return chosen
    for line in read_lines(os.path.join(case, "env")):
        name, _, value = line.partition("=")
        if name.strip() == "KORVINEX_CHARSET":
            return [value.strip()]
    if os.path.exists(os.path.join(case, "expected-cp437")) or os.path.exists(
        os.path.join(case, "screen-cp437")
    ):
        return ["utf-8", "cp437"]
    return ["cp437", "utf-8"] if ascii_case(case) else ["cp437"]


def own_checks(case, charset, name):
    """The expected folder or screen file of a case for CHARSET: NAME-cp437
    where the case holds one for cp437, else NAME."""
    if charset == "cp437":
        alternative = os.path.join(case, name + "-cp437")
        if os.path.exists(alternative):
            return alternative
    return os.path.join(case, name)


def left_behind(scratch):
    """Every file the run left in the scratch folder but the stand-ins:
    name to bytes, the screen log among them."""
    found = {}
    for root, _, files in os.walk(scratch):
        rel_root = os.path.relpath(root, scratch)
        if rel_root.split(os.sep)[0] == "stubs":
            continue
        for name in files:
            path = os.path.join(root, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    found[os.path.relpath(path, scratch).replace(os.sep, "/")] = f.read()
    return found


def run_case(case, bin_dir, keep):
    case = os.path.abspath(case)
    charsets = case_charsets(case)
    results = {}
    for charset in charsets:
        results[charset] = run_case_in(case, bin_dir, keep, charset)
    statuses = [status for status, _ in results.values()]
    if any(status not in (0, SKIPPED) for status in statuses):
        return 1
    if SKIPPED in statuses:
        return SKIPPED
    if charsets == ["cp437", "utf-8"]:
        first, second = (results[c][1] for c in charsets)
        differing = sorted(
            name for name in set(first) | set(second) if first.get(name) != second.get(name)
        )
        if differing:
            print("FAIL %s: cp437 and utf-8 disagree" % os.path.basename(case))
            for name in differing:
                print("  %s: %s" % (
                    name, describe_difference(first.get(name, b""), second.get(name, b""))))
            return 1
    return 0


def run_case_in(case, bin_dir, keep, charset):
    """Runs the case in one character set: its status and what it left."""
    bin_dir = os.path.abspath(bin_dir)
    scratch = tempfile.mkdtemp(prefix="korvinex-e2e-")
    failures = []
    try:
        work = os.path.join(scratch, "work")
        os.makedirs(work)
        copy_tree(os.path.join(case, "input"), work)
        env = {k: v for k, v in os.environ.items() if not k.startswith("KORVINEX_")}
        for letter in drive_letters(case):
            folder = os.path.join(scratch, "drives", letter)
            os.makedirs(folder, exist_ok=True)
            copy_tree(os.path.join(case, "drives", letter), folder)
            copy_tree(os.path.join(case, "drives", letter.lower()), folder)
            env["KORVINEX_DRIVE_" + letter] = folder
        pipes = [line.strip() for line in read_lines(os.path.join(case, "pipes"))]
        for name in pipes:
            os.mkfifo(case_path(scratch, name))
        stubs = os.path.join(scratch, "stubs")
        make_stubs(stubs, bin_dir)
        log = os.path.join(scratch, "screen.log")
        env["KORVINEX_CONSOLE"] = "script"
        env["KORVINEX_SCREEN_LOG"] = log
        env["KORVINEX_HOME"] = bin_dir
        env["KORVINEX_CHARSET"] = charset
        for line in read_lines(os.path.join(case, "env")):
            name, _, value = line.partition("=")
            env[name.strip()] = value.replace("@STUBS@", stubs).replace("@BIN@", bin_dir)

        keys_path = os.path.join(case, "keys")
        with open(keys_path, "rb") as f:
            keys = parse_keys(f.read())
        # The keys come from a file, not a pipe: a chained program goes on
        # reading exactly where the last one stopped.
        keys_file = os.path.join(scratch, "keys.bin")
        with open(keys_file, "wb") as f:
            f.write(keys)

        program = (read_lines(os.path.join(case, "program")) or ["korvinex"])[0].strip()
        status_wanted = int((read_lines(os.path.join(case, "status")) or ["0"])[0])
        command = [os.path.join(bin_dir, program)]
        sizes = small_drive_sizes(case)
        if sizes:
            command, marker = small_drives_command(scratch, sizes, command)
        with open(keys_file, "rb") as stdin:
            try:
                done = subprocess.run(
                    command,
                    stdin=stdin,
                    stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE,
                    cwd=work,
                    env=env,
                    timeout=TIMEOUT_SECONDS,
                )
                status = done.returncode
                stderr = done.stderr.decode("utf-8", "replace")
            except subprocess.TimeoutExpired:
                status = None
                stderr = ""
                failures.append("timed out after %d s" % TIMEOUT_SECONDS)
            except FileNotFoundError:
                status = None
                stderr = "unshare not found"
        if sizes:
            if not os.path.exists(marker):
                print(
                    "skip %s: no small file system can be made here "
                    "(a private mount namespace with tmpfs): %s"
                    % (os.path.basename(case), stderr.strip()[-500:])
                )
                return SKIPPED, {}
            restore_small_drives(scratch, sizes)

        if status is not None and status != status_wanted:
            failures.append("exit status %s, expected %d" % (status, status_wanted))
            if stderr:
                failures.append("stderr: " + stderr.strip()[-2000:])

        expected_dir = own_checks(case, charset, "expected")
        if os.path.isdir(expected_dir):
            for root, _, files in os.walk(expected_dir):
                for name in files:
                    rel = os.path.relpath(os.path.join(root, name), expected_dir)
                    rel = rel.replace(os.sep, "/")
                    actual_path = case_path(scratch, rel)
                    with open(os.path.join(root, name), "rb") as f:
                        expected = f.read()
                    if not os.path.exists(actual_path):
                        failures.append("missing file: %s" % rel)
                        continue
                    with open(actual_path, "rb") as f:
                        actual = f.read()
                    if actual != expected:
                        failures.append(
                            "file %s differs: %s" % (rel, describe_difference(expected, actual))
                        )

        for name in read_lines(os.path.join(case, "absent")):
            if os.path.exists(case_path(scratch, name.strip())):
                failures.append("file should not exist: %s" % name.strip())

        for name in pipes:
            path = case_path(scratch, name)
            if not (os.path.exists(path) and stat.S_ISFIFO(os.stat(path).st_mode)):
                failures.append("named pipe gone: %s" % name)

        allowed = {line.strip() for line in read_lines(os.path.join(case, "leftover"))}
        # A work file the case expects, byte for byte, is meant to stay.
        if os.path.isdir(expected_dir):
            for root, _, files in os.walk(expected_dir):
                for name in files:
                    rel = os.path.relpath(os.path.join(root, name), expected_dir)
                    allowed.add(rel.replace(os.sep, "/"))
        for name in leftover_work_files(scratch, allowed):
            failures.append("work file left over: %s" % name)

        wanted = read_lines(own_checks(case, charset, "screen"))
        if wanted:
            log_text = ""
            if os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    log_text = f.read()
            problem = check_screen(log_text, wanted)
            if problem:
                failures.append(problem)

        if failures:
            print("FAIL %s (%s)" % (os.path.basename(case), charset))
            for failure in failures:
                print("  " + failure)
            print("  scratch folder: %s" % scratch if keep else "  (rerun with --keep to look)")
            return 1, {}
        print("ok %s (%s)" % (os.path.basename(case), charset))
        return 0, left_behind(scratch)
    finally:
        if not keep:
            shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder of the built programs")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    parser.add_argument("case", nargs="+", help="case folder(s)")
    args = parser.parse_args()
    results = [run_case(case, args.bin, args.keep) for case in args.case]
    if any(result not in (0, SKIPPED) for result in results):
        return 1
    return SKIPPED if SKIPPED in results else 0


if __name__ == "__main__":
    sys.exit(main())
