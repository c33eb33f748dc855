#!/bin/sh
# Drives the real KORVINEX in a real terminal (tmux, 80x25): the welcome
# banner, a key that ends the welcome loop, the start menu, the main menu,
# "Q" with the closing reveal and "KORVINEX SESSION ENDED" left on the
# screen, a sort job through the chained modules, an answer too long for the
# screen, the DOS escape, an end on the error screen, and the shell's
# terminal modes after each run.
# Usage: korvinex_tmux_test.sh PROGRAM. Exits 77 (skipped) when tmux is missing.
set -u

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
socket="korvinex-main-$$"
. "$(dirname "$0")/tmux_harness.sh"

mkdir "$work/data"
cp "$(dirname "$0")/../../examples/MAILLIST.DAT" "$work/data/"
tm new-session -d -s t -x 80 -y 25 -c "$work/data" \
  "env -i PATH=/usr/bin:/bin HOME='$work' LANG=C.UTF-8 TERM=screen PS1='READY\$ ' sh -i" ||
  { echo "FAIL: tmux did not start"; exit 1; }
waitFor '^READY\$' || exit 1

log="$work/screen.log"
tm send-keys -t t "clear; KORVINEX_SCREEN_LOG='$log' '$program'; echo EXIT=\$?" Enter

# The welcome banner: the name in at signs and the release line.
waitFor 'Release  7\.9S' || exit 1
capture | grep -q '@   @   @@@   @@@@' || fail "banner lettering not shown"
# Any key ends the welcome loop; it is not taken as a start-menu choice.
tm send-keys -t t 2
waitFor 'Enter Choice -----===>' || exit 1
capture | grep -q '1 - Main KORVINEX Menu' || fail "start menu choice 1 missing"
capture | grep -q 'WHAT KORVINEX IS' && fail "the welcome key was taken as choice 2"

tm send-keys -t t 1
waitFor 'KORVINEX MAIN MENU' || exit 1
capture | grep -q '11 - CHANGE data disks in any drive' || fail "main menu option 11 missing"
capture | grep -q 'Select option (1-11) or  Q  to (Q)uit -----===>' || fail "option prompt missing"

tm send-keys -t t Q Enter
waitFor '^EXIT=0$' || exit 1
# The last screen stays readable above the shell's prompt: the banner
# revealed once more and the closing line.
normalScreen end
capture | grep -q 'KORVINEX MAIN MENU' && fail "the main menu shown after the end"
capture | grep -q '^KORVINEX SESSION ENDED$' || fail "KORVINEX SESSION ENDED went with the program"
capture | grep -q 'Release  7\.9S' || fail "the closing banner went with the program"
# The screen log's last snapshot shows the same.
last=$(awk '/^=== KORVINEX end/{buf=""; keep=1} keep{buf=buf $0 "\n"} END{printf "%s", buf}' "$log" 2>/dev/null)
printf '%s' "$last" | grep -q 'KORVINEX SESSION ENDED' || fail "no KORVINEX SESSION ENDED on the last screen"
printf '%s' "$last" | grep -q 'Release  7\.9S' || fail "no closing reveal of the banner"
[ -e "$work/data/qvzxyxlo.\$\$\$" ] && fail "return marker left behind"
modesSane end

# toMainMenu [VARIABLE=value...]: starts KORVINEX in the environment given,
# ends the welcome loop and takes choice 1 of the start menu.
toMainMenu() {
  tm send-keys -t t "clear; $* '$program'; echo EXIT=\$?" Enter
  waitFor 'Release  7\.9S' || exit 1
  tm send-keys -t t x
  waitFor 'Enter Choice -----===>' || exit 1
  tm send-keys -t t 1
  waitFor 'KORVINEX MAIN MENU' || exit 1
}

# A sort job through the chained modules: refused keys at the work drive
# question leave the cursor at the answer, and the sorted file is written.
toMainMenu
tm send-keys -t t 1 Enter
waitFor 'Enter DISK DRIVE for WORK FILES \(A-E\) -----===>' || exit 1
# Each refused key gets the bell; the next question flushes what was typed
# ahead, so each is sent once the bell for the last has rung.
listenForBells
bells=0
for key in Up F1 Home Tab; do
  tm send-keys -t t $key
  bells=$((bells + 1))
  waitForBells $bells || exit 1
done
stopListening
tm send-keys -t t x
waitFor '===>x' || exit 1
[ "$(tm display-message -t t -p '#{cursor_x},#{cursor_y}')" = "47,23" ] ||
  fail "cursor after refused keys at $(tm display-message -t t -p '#{cursor_x},#{cursor_y}')"
row 24 | grep -q '^Enter DISK DRIVE for WORK FILES (A-E) -----===>x *Esc=Menu$' ||
  fail "work drive question after refused keys: $(row 24)"
tm send-keys -t t C
answer() {
  waitFor "$1" || exit 1
  shift
  tm send-keys -t t "$@"
}
answer 'Name of file to process' MAILLIST.DAT Enter
answer 'FILE TO MERGE WITH FIRST' Enter
answer 'FILE TO CREATE FOR OUTPUT' SORTED.DAT Enter
answer 'HIT ANY KEY WHEN READY' Space
answer 'RETURN=CONTINUE PROGRAM' Enter
answer 'Field # to base the sort on' 1L Enter
answer 'SORT ON 1 OR 2 LESSER FIELDS' Enter
answer '# of characters from field' 10 Enter
answer 'Ascending or Descending' A
answer 'Output Fixed or Variable' V
waitFor 'Select option \(1-11\)' 30 || exit 1
[ "$(wc -l <"$work/data/SORTED.DAT")" -eq 20 ] || fail "SORTED.DAT has not 20 records"
head -n 1 "$work/data/SORTED.DAT" | grep -q '^BARBARA ANDERSON,' || fail "SORTED.DAT not sorted on the last name"

tm send-keys -t t Q Enter
waitFor '^EXIT=0$' || exit 1
ls "$work/data" | grep -q '\$\$\$$' && fail "work files left after the sort job: $(ls "$work/data")"
modesSane sort

# An answer too long for the screen, the DOS escape, and an end on the error
# screen: the modules are not in the program directory.
mkdir "$work/nohome"
toMainMenu "KORVINEX_HOME='$work/nohome'"
# 200 characters at the main menu fill the answer's room (the rest of the
# bar's row and the row below) and get the bell after it; the refused answer
# leaves the title row, the bar and the last row as they were.
tm send-keys -t t -l "$(printf 'x%.0s' $(seq 200))"
waitFor '^x{79}$' || exit 1
tm send-keys -t t Enter
waitUntil "the main menu asked again" 20 rowShows 25 '^$' || exit 1
row 1 | grep -q 'KORVINEX MAIN MENU' || fail "title row after a long answer: $(row 1)"
row 24 | grep -q '^Select option (1-11) or  Q  to (Q)uit -----===>$' || fail "bar after a long answer: $(row 24)"

# The DOS escape: while the shell runs, its screen says how to come back.
tm send-keys -t t 4 Enter
waitFor 'Name of file to process' || exit 1
tm send-keys -t t // Enter
waitFor '^READY\$ *$' || exit 1
capture | grep -q '^Perform DOS functions then A>EXIT to return to KORVINEX$' || fail "DOS escape message not shown"
capture | grep -q '^On this system the command is: exit$' || fail "the command that returns not shown"
tm send-keys -t t exit Enter
waitFor 'Name of file to process \(Paths may be used\)===> *\+RETURN$' || exit 1
answer 'Name of file to process' MAILLIST.DAT Enter
answer 'FILE TO MERGE WITH FIRST' Enter
answer 'RETURN=CONTINUE PROGRAM' Enter
answer 'SELECT OR EXCLUDE RECORDS' N
# KORVINE6 is missing: the error screen ends the program and stays readable.
waitFor '^EXIT=1$' || exit 1
normalScreen "the error screen"
for text in '^ERROR CM$' '^PROGRAM MODULE NOT ON LOGGED-ON DISK$' '^KORVINEX SESSION ENDED$'; do
  capture | grep -q "$text" || fail "not left on the screen: $text"
done
modesSane error

verdict "KORVINEX terminal checks passed"
