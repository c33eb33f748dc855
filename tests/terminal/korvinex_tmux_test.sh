#!/bin/sh
# Drives the real KORVINEX in a real terminal (tmux, 80x25): the welcome
# banner, a key that ends the welcome loop, the start menu, the main menu,
# "Q" with the closing reveal and "KORVINEX SESSION ENDED", and the shell's
# terminal modes afterwards.
# Usage: korvinex_tmux_test.sh PROGRAM. Exits 77 (skipped) when tmux is missing.
set -u

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
socket="korvinex-main-$$"
. "$(dirname "$0")/tmux_harness.sh"

mkdir "$work/data"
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
capture | grep -q 'KORVINEX MAIN MENU' && fail "the program's screen stayed after it ended"
# The last screen: the banner revealed once more and the closing line.
last=$(awk '/^=== KORVINEX end/{buf=""; keep=1} keep{buf=buf $0 "\n"} END{printf "%s", buf}' "$log" 2>/dev/null)
printf '%s' "$last" | grep -q 'KORVINEX SESSION ENDED' || fail "no KORVINEX SESSION ENDED on the last screen"
printf '%s' "$last" | grep -q 'Release  7\.9S' || fail "no closing reveal of the banner"
[ -e "$work/data/qvzxyxlo.\$\$\$" ] && fail "return marker left behind"
modesSane end

verdict "KORVINEX terminal checks passed"
