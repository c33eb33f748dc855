#!/bin/sh
# Drives the terminal check program in a real terminal (tmux, 80x25): the
# frame glyphs, the bar colours, refused keys and key sequences, a line with
# its editing keys, a too-small window (at a question and during a job), a
# child shell, a chain, a fatal signal, Ctrl-C ending the program or refused,
# a terminal that cannot place the cursor, and after each end the last screen
# left readable and the shell's terminal modes.
# Usage: tmux_test.sh PROGRAM. Exits 77 (skipped) when tmux is missing.
set -u

program=$1
socket="korvinex-test-$$"
. "$(dirname "$0")/tmux_harness.sh"

mkdir "$work/bin" && ln -s "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")" "$work/bin/ktermchk"

# True when the SGR parameters in force just before TEXT on row N include
# every number given (tmux writes one sequence per change, or combined).
coloursBefore() {
  line=$(colourRow "$1")
  text=$2
  shift 2
  before=${line%%"$text"*}
  [ "$before" != "$line" ] || return 1
  params=$(printf '%s' "$before" | grep -o "$(printf '\033')\[[0-9;]*m" | tr -d '\033[m' | tr ';' '\n')
  for want in "$@"; do
    printf '%s\n' "$params" | grep -qx "$want" || return 1
  done
  return 0
}

cursorColumn() { tm display-message -t t -p '#{cursor_x}'; }

tm new-session -d -s t -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin HOME='$work' LANG=C.UTF-8 KORVINEX_CHARSET=cp437 TERM=screen PS1='READY\$ ' COMSPEC=/bin/sh KORVINEX_HOME='$work/bin' KTERMCHK_STOP='$work/stop' KTERMCHK_DONE='$work/done' sh -i" ||
  { echo "FAIL: tmux did not start"; exit 1; }
size=$(tm display-message -t t -p '#{pane_width}x#{pane_height}')
[ "$size" = "80x25" ] || fail "pane is $size, not 80x25"
waitFor '^READY\$' || exit 1

# --- A whole dialogue -----------------------------------------------------------
tm send-keys -t t "clear; '$program'; echo EXIT=\$?" Enter
waitFor 'CONTINUE\? \(Y/N\) -----===>' || exit 1

[ "$(row 1)" = "╔$(printf '═%.0s' $(seq 78))╗" ] || fail "top frame row: $(row 1)"
row 23 | grep -q '^╚═*╝$' || fail "bottom frame row: $(row 23)"
row 2 | grep -q '^║  *TERMINAL CHECK  *║$' || fail "title row: $(row 2)"
row 4 | grep -q 'Çüé █░▒▓ αßπ' || fail "code page 437 glyphs: $(row 4)"
row 24 | grep -q '^CONTINUE? (Y/N) -----===> *Esc=Menu$' || fail "prompt bar: $(row 24)"
# The bar: black on light grey (0x70); the frame: bright white on blue (0x1F).
coloursBefore 24 'CONTINUE?' 30 47 || fail "bar colours: $(colourRow 24 | cat -v)"
coloursBefore 1 '╔' 37 44 || fail "frame colours: $(colourRow 1 | cat -v)"
coloursBefore 1 '╔' 1 || fail "bright frame not bold: $(colourRow 1 | cat -v)"

# Key sequences this terminal's description does not know (an xterm's HOME,
# CTRL and UP, a console's F1) are refused keys, not ESC and letters: ESC
# would end the program here. A refused key after them stays visible, the
# cursor backed up onto it. Each is sent once the one before has been
# refused, as a user presses keys: sent together, a loaded machine may hand
# them to the program as one run of bytes.
listenForBells
refused=0
for sequence in '\033OH' '\033[1;5A' '\033[[A'; do
  tm send-keys -t t -l "$(printf "$sequence")"
  refused=$((refused + 1))
  waitForBells "$refused" || exit 1
done
stopListening
tm send-keys -t t x
waitFor '===>x|^EXIT=' || exit 1
capture | grep -q '^EXIT=' && { fail "an unknown key sequence was taken as ESC"; exit 1; }
row 24 | grep -q '^CONTINUE? (Y/N) -----===>x *Esc=Menu$' || fail "unknown key sequence shown: $(row 24)"
[ "$(cursorColumn)" = 25 ] || fail "cursor after the refused key at column $(cursorColumn), not 25"

# A window too small asks to be enlarged, then the screen comes back.
tm resize-window -t t -x 60 -y 20
waitFor 'Please enlarge' || exit 1
# All of the request shows, wrapped, in a window narrower than its text.
capture | tr '\n' ' ' | tr -s ' ' | grep -q 'at least 80 columns and 25 rows\.' || fail "enlarge request cut: $(capture | head -2)"
tm resize-window -t t -x 80 -y 25
waitFor 'CONTINUE\? \(Y/N\)' || exit 1
row 1 | grep -q '^╔═*╗$' || fail "frame not redrawn after enlarging: $(row 1)"

# A window made too small while a job draws without reading keys: the request
# shows and the job goes on to its end; the question after it waits, and a
# key typed while the request shows is refused with the bell, not taken as
# the answer once the window is enlarged.
tm send-keys -t t W
waitFor 'WORKING [0-9]' || exit 1
tm resize-window -t t -x 60 -y 20
waitFor 'Please enlarge' || exit 1
: >"$work/stop"
waitForFile "$work/done" || exit 1
listenForBells
tm send-keys -t t y
waitForBells 1 || exit 1
stopListening
tm resize-window -t t -x 80 -y 25
waitFor 'WORK DONE' || exit 1
row 1 | grep -q '^╔═*╗$' || fail "frame not redrawn after the job: $(row 1)"
row 24 | grep -q '^CONTINUE? (Y/N) -----===>W *Esc=Menu$' || fail "a key typed while small was taken: $(row 24)"

# The DOS escape: the shell gets the terminal as it expects it, and the
# screen comes back afterwards.
tm send-keys -t t D
waitFor '^READY\$ *$' || exit 1
tm send-keys -t t "stty -a > '$work/stty-child.txt'; exit" Enter
waitFor 'CONTINUE\? \(Y/N\) -----===> *Esc=Menu$' || exit 1
row 1 | grep -q '^╔═*╗$' || fail "frame not redrawn after the child: $(row 1)"
for flag in echo icanon; do
  tr ' ' '\n' <"$work/stty-child.txt" | grep -qx "$flag" || fail "child shell had no $flag"
done

tm send-keys -t t y
waitFor 'YOUR NAME ---------===> *\+RETURN$' || exit 1
# BACKSPACE takes one character back, ESC clears the line and is not echoed.
tm send-keys -t t Ann BSpace n Escape Bob
waitFor 'YOUR NAME ---------===>[^ ]' || exit 1
row 24 | grep -q '^YOUR NAME ---------===>Bob *+RETURN$' || fail "ESC did not clear the line: $(row 24)"
tm send-keys -t t Enter
waitFor 'ANSWER: Y NAME: Bob' || exit 1
tm send-keys -t t q
waitFor '^EXIT=0$' || exit 1
# The last screen stays readable above the shell's prompt.
normalScreen dialogue
capture | grep -q 'ANSWER: Y NAME: Bob' || fail "the last screen went with the program"
capture | grep -q '^╚═*╝$' || fail "the last screen's frame went with the program"
modesSane dialogue

# --- A chain: the next program takes over without the shell screen between -----
# (the output stream holds one switch back to the normal screen: at the end).
tm send-keys -t t "clear; '$program'; echo EXIT=\$?" Enter
waitFor 'CONTINUE\? \(Y/N\)' || exit 1
tm pipe-pane -t t -o "cat > '$work/stream'"
tm send-keys -t t C
waitFor 'YOUR NAME ---------===> *\+RETURN$' || exit 1
tm send-keys -t t Zed Enter
waitFor 'ANSWER: C NAME: Zed' || exit 1
tm send-keys -t t q
waitFor '^EXIT=0$' || exit 1
tm pipe-pane -t t
leaves=$(grep -o "$(printf '\033')\[?1049l" "$work/stream" | wc -l)
[ "$leaves" -eq 1 ] || fail "the normal screen came back $leaves times during a chain"
modesSane chain

# --- Ctrl-C ends the program with 130 and gives the terminal back -----------------
tm send-keys -t t "clear; '$program'; echo EXIT=\$?" Enter
waitFor 'CONTINUE\? \(Y/N\)' || exit 1
tm send-keys -t t C-c
waitFor '^EXIT=130$' || exit 1
normalScreen ctrl-c
modesSane ctrl-c

# --- A fatal signal: the terminal restored before the program dies -------------
if command -v pgrep >/dev/null 2>&1; then
  tm send-keys -t t "clear; '$program'; echo EXIT=\$?" Enter
  waitFor 'CONTINUE\? \(Y/N\)' || exit 1
  shellPid=$(tm display-message -t t -p '#{pane_pid}')
  programPid=$(pgrep -P "$shellPid" | head -n 1)
  [ -n "$programPid" ] && kill -TERM "$programPid"
  waitFor '^EXIT=143$' || exit 1
  normalScreen sigterm
  capture | grep -q '^CONTINUE? (Y/N) -----===>' || fail "the last screen went with SIGTERM"
  modesSane sigterm
else
  echo "pgrep not installed: the fatal-signal check is left out"
fi

# --- A refused Ctrl-C interrupts the line, which is asked again ---------------------
tm send-keys -t t "clear; KTERMCHK_REFUSE_BREAK=1 '$program'; echo EXIT=\$?" Enter
waitFor 'CONTINUE\? \(Y/N\)' || exit 1
tm send-keys -t t n
waitFor 'YOUR NAME' || exit 1
tm send-keys -t t Al
waitFor '===>Al' || exit 1
tm send-keys -t t C-c
waitFor '^CONTROL C REFUSED' || exit 1
row 24 | grep -q '^YOUR NAME ---------===> *+RETURN$' || fail "line not asked afresh: $(row 24)"
tm send-keys -t t Eve Enter
waitFor 'ANSWER: N NAME: Eve' || exit 1
tm send-keys -t t q
waitFor '^EXIT=0$' || exit 1
modesSane refused

# --- A terminal that cannot place the cursor is refused, as an unknown one ------
# Each run ends in a status line of its own: the line of the run before may
# still be in the pane while `clear` has not yet run.
for type in dumb no-such-terminal; do
  tm send-keys -t t "clear; TERM=$type '$program'; echo EXIT-$type=\$?" Enter
  waitFor "^EXIT-$type=[0-9]+\$" || exit 1
  capture | grep -q "cannot use this terminal (TERM=$type)" || fail "TERM=$type not refused: $(capture | head -3)"
  capture | grep -q "^EXIT-$type=1\$" || fail "TERM=$type: not status 1"
done
modesSane dumb

verdict "terminal checks passed"
