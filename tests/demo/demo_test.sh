#!/bin/sh
# `make demo` on a folder of the user's: a demo folder that is there is used
# as it is, with what the user entered in it; only a missing one is made,
# as a copy of examples/. The programs are those of the build folder given
# (the build itself is left out), and KORVINEX runs on the script terminal
# until its key script ends.
# Usage: demo_test.sh SOURCE_FOLDER BUILD_FOLDER
source=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-demo-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

runDemo() {
  KORVINEX_CONSOLE=script KORVINEX_SCREEN_LOG="$work/screen.log" \
    make -s -C "$source" -o build demo DEMO="$work/demo" BUILD="$build" </dev/null \
    >"$work/make.out" 2>&1
  grep -q '^=== KORVINEX ' "$work/screen.log" || fail "KORVINEX did not start: $(cat "$work/make.out")"
  rm -f "$work/screen.log"
}

# No demo folder: a copy of examples/.
runDemo
diff -r "$source/examples" "$work/demo" >/dev/null || fail "the new demo folder is not a copy of examples/"

# A demo folder in use: the user's records and files stay, nothing comes back.
printf 'MINE,1\r\n' >"$work/demo/MINE.DAT"
edited="$work/demo/MAILLIST.DAT"
printf 'EDITED\r\n' >"$edited"
rm -f "$work/demo/README.md"
runDemo
[ "$(cat "$work/demo/MINE.DAT")" = "$(printf 'MINE,1\r')" ] || fail "the user's file went"
[ "$(cat "$edited")" = "$(printf 'EDITED\r')" ] || fail "an edited file was copied afresh"
[ -e "$work/demo/README.md" ] && fail "a removed file came back"
grep -q 'Using .*demo/ as it is' "$work/make.out" || fail "no word that the folder is used as it is"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "demo checks passed"
