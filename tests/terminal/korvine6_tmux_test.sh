#!/bin/sh
# Drives a report in a real terminal (tmux, 80x25): option 4 chains the real
# KORVINE6, a quick screen listing of 45 records pauses after 20, P looks
# back at the screen before and forward again, the listing runs to its end;
# the same listing again, where an ESC typed with the RETURN that answers
# the first pause stops it at the next record; and the terminal modes are
# sane afterwards. Then Ctrl-C at the report menu.
# Usage: korvine6_tmux_test.sh PROGRAM (korvinex). Exits 77 (skipped) when
# tmux is missing.
set -u

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
socket="korvinex-report-$$"
. "$(dirname "$0")/tmux_harness.sh"

mkdir "$work/data"
awk 'BEGIN { for (i = 1; i <= 45; i++) printf "NAME%02d,CITY%02d\r\n", i, i }' >"$work/data/PEOPLE.TXT"
tm new-session -d -s t -x 80 -y 25 -c "$work/data" \
  "env -i PATH=/usr/bin:/bin HOME='$work' LANG=C.UTF-8 TERM=screen PS1='READY\$ ' sh -i" ||
  { echo "FAIL: tmux did not start"; exit 1; }
waitFor '^READY\$' || exit 1

answer() {
  waitFor "$1" || exit 1
  shift
  tm send-keys -t t "$@"
}

# startReport STATUS_LINE: KORVINEX from its welcome to KORVINE6's report
# menu for PEOPLE.TXT, its status then shown as STATUS_LINE=N.
startReport() {
  tm send-keys -t t "clear; '$program'; echo $1=\$?" Enter
  answer 'Release  7\.9S' x
  answer 'Enter Choice -----===>' 1
  answer 'KORVINEX MAIN MENU' 4 Enter
  answer 'Name of file to process' PEOPLE.TXT Enter
  answer 'FILE TO MERGE WITH FIRST' Enter
  answer 'RETURN=CONTINUE PROGRAM' Enter
  answer 'DO YOU WANT TO SELECT' N
}

# From the report menu: a quick screen listing of fields 1 and 2, on the
# screen (a file of two fields takes two items: no third question).
quickListing() {
  answer 'Please enter your choice' S Enter
  answer 'RETURN=CONTINUE PROGRAM' Enter
  answer 'PRINT RELATIVE RECORD NUMBER' N
  answer 'FIELD # to print as item  1 ' 1 Enter
  answer 'FIELD # to print as item  2 ' 2 Enter
  answer 'Enter a file name otherwise' Enter
}

startReport EXIT
quickListing

# The first screen: records 1 to 20, the pause on the bottom row.
waitFor 'RETURN=Continue END=Stop output' || exit 1
row 1 | grep -q '^NAME01 ' || fail "first screen starts with: $(row 1)"
row 20 | grep -q '^NAME20 ' || fail "first screen ends with: $(row 20)"
tm send-keys -t t Enter
waitFor '^NAME40 ' || exit 1
waitFor 'RETURN=Continue END=Stop output' || exit 1
row 1 | grep -q '^NAME21 ' || fail "second screen starts with: $(row 1)"

# P: the screen before, then this one again, then on.
tm send-keys -t t P Enter
waitFor 'Touch any key for next screen' || exit 1
row 1 | grep -q '^NAME01 ' || fail "the look back shows: $(row 1)"
tm send-keys -t t Space
waitFor 'P=Previous Screen or Any key' || exit 1
row 1 | grep -q '^NAME21 ' || fail "forward again shows: $(row 1)"
tm send-keys -t t Space
waitFor 'End of input file\(s\)' || exit 1
row 1 | grep -q '^NAME41 ' || fail "last screen starts with: $(row 1)"
row 5 | grep -q '^NAME45 ' || fail "last screen ends with: $(row 5)"

tm send-keys -t t Enter
answer 'FILE to STORE REPORT FORMAT' Enter
answer 'GENERATE A DIFFERENT LISTING' Y

# The same listing: ESC comes right behind the RETURN at the first pause.
quickListing
answer 'RETURN=Continue END=Stop output' Enter Escape
waitFor 'ABORTED BY TOUCHING ESC' || exit 1
row 1 | grep -q "^ABORTED" || fail "a record was listed after the ESC: $(row 1)"
answer 'HIT RETURN TO CONTINUE' Enter
answer 'FILE to STORE REPORT FORMAT' Enter
answer 'GENERATE A DIFFERENT LISTING' N
answer 'Select option \(1-11\)' Q Enter
waitFor '^EXIT=0$' || exit 1
ls "$work/data" | grep -q '\$\$\$$' && fail "work files left after the report: $(ls "$work/data")"
modesSane report

# Ctrl-C at the report menu ends KORVINE6 at once and takes the hand-off and
# the return marker with it: the next start shows the welcome again.
startReport EXIT-BREAK
answer 'Please enter your choice' C-c
waitFor '^EXIT-BREAK=[0-9]+$' || exit 1
capture | grep -q '^EXIT-BREAK=130$' || fail "Ctrl-C at the report menu: not status 130"
ls "$work/data" | grep -q '\$\$\$$' && fail "work files left after Ctrl-C: $(ls "$work/data")"
modesSane break

verdict "KORVINE6 terminal checks passed"
