#!/bin/sh
# Drives data entry in a real terminal (tmux, 80x25): Ctrl-C arrives as the
# signal the terminal sends. In KORVINE4 it is refused at a one-key question
# and at a field (the question asked again, what was typed dropped); while
# the program waits for a print command that does not end it stops the wait
# ("PRINTER NOT READY", the record kept); back in KORVINEX it ends the
# program with status 130, the terminal sane. Under a UTF-8 locale a record
# typed with an accent and an East Asian name is stored as its UTF-8 bytes
# and shown as its characters.
# Usage: entry_tmux_test.sh PROGRAM. Exits 77 (skipped) when tmux is missing.
set -u

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
socket="korvinex-entry-$$"
. "$(dirname "$0")/tmux_harness.sh"

mkdir "$work/data"
: >"$work/data/qvzxyxlo.\$\$\$"
# A print command that takes the job and never ends.
printf '#!/bin/sh\ncat > PRINTED.TXT\nexec sleep 600\n' >"$work/data/hang-print"
chmod +x "$work/data/hang-print"
tm new-session -d -s t -x 80 -y 25 -c "$work/data" \
  "env -i PATH=/usr/bin:/bin HOME='$work' LANG=C.UTF-8 TERM=screen PS1='READY\$ ' sh -i" ||
  { echo "FAIL: tmux did not start"; exit 1; }
waitFor '^READY\$' || exit 1

tm send-keys -t t "clear; KORVINEX_PRINTER='|./hang-print' '$program'; echo EXIT=\$?" Enter
answer() {
  waitFor "$1" || exit 1
  shift
  tm send-keys -t t "$@"
}
answer 'Select option \(1-11\)' 6 Enter
answer 'NAME of FILE to CREATE' NEW.TXT Enter
answer 'How many fields do you want' 2 Enter
answer 'Touch RETURN to display PRIOR PROMPT FILES' Enter
answer 'Enter FILE NAME TO RETRIEVE STORED PROMPTS' Enter
answer 'PROMPT NAME for FIELD # 1 ' NAME Enter
answer 'PROMPT NAME for FIELD # 2 ' CODE Enter
answer 'To CHANGE a PROMPT type its NUMBER' Enter

# At a one-key question.
answer 'Is the Last Field to be \(C\)haracter or \(N\)umeric' C-c
waitFor '^Control C Not Valid\.\.\.\.\. RETURN to continue\.\.\.\.' || exit 1
tm send-keys -t t x Enter
answer 'Is the Last Field to be \(C\)haracter or \(N\)umeric' C

# At a field: the typed text is dropped.
answer '^NAME:' a b C-c
waitFor '^Control C Not Valid\.\.\.\.\. RETURN to continue\.\.\.\.' || exit 1
tm send-keys -t t Enter
waitFor '^NAME: *$' || exit 1
tm send-keys -t t Smith Enter
answer '^CODE:' A1 Enter

# While the program waits for the print command.
answer 'P=PRINT   N=NEW FORMAT' P Enter
answer 'Print LABEL or ENTIRE record' E
answer 'PRINT RECORD NUMBER\?' N
answer 'TAB POSITION TO PRINT' 1 Enter
answer 'ENTER TOTAL LINE WIDTH DESIRED' 40 Enter
answer '^COMMENT:' Enter
answer 'HOW MANY LINES TO ADVANCE PAPER' 1 Enter
waitUntil "the record at the print command" 20 grep -q Smith "$work/data/PRINTED.TXT" || exit 1
tm send-keys -t t C-c
waitFor 'PRINTER NOT READY' || exit 1
answer 'P=PRINT   N=NEW FORMAT' Enter
answer '^NAME:' 'José 李' Enter
answer '^CODE:' 'é1' Enter
waitFor '^ 1\)NAME: José 李$' || exit 1
waitFor '^ 2\)CODE: é1$' || exit 1
answer 'P=PRINT   N=NEW FORMAT' Enter
answer 'added \[To END data ENTRY' ENDENTRY Enter
answer 'FILE to STORE PROMPTS' Enter

# KORVINEX takes Ctrl-C as ever.
waitFor 'Select option \(1-11\)' || exit 1
tm send-keys -t t C-c
waitFor '^EXIT=130$' || exit 1
[ "$(cat "$work/data/NEW.TXT")" = "$(printf 'Smith,"A1"\r\nJos\303\251 \346\235\216,"\303\2511"\r')" ] || fail "NEW.TXT holds: $(cat -A "$work/data/NEW.TXT")"
ls "$work/data" | grep -q '\$\$\$$' && fail "work files left: $(ls "$work/data")"
modesSane entry

verdict "data entry terminal checks passed"
