# The harness the real-terminal tests share, sourced by each of them: a
# private tmux server with a fixed 80x25 window, bounded waits for the pane,
# the check that the shell's terminal modes are sane, and the verdict.
# The sourcing script sets `socket` first. Exits 77 (skipped) without tmux.

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux not installed: skipped"
  exit 77
fi

# The checks match frame and accented characters in the pane: the test runs
# under a UTF-8 locale whatever the caller's, as the programs' own shells do.
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-tmux-XXXXXX")
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

cat >"$work/tmux.conf" <<'CONF'
set -g status off
set -g escape-time 0
set -g default-terminal screen
CONF

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

capture() { tm capture-pane -t t -p; }
captureColours() { tm capture-pane -t t -e -p; }

# Row N (1-based) of the pane, plain or with colours.
row() { capture | sed -n "${1}p"; }
colourRow() { captureColours | sed -n "${1}p"; }

# waitUntil DESCRIPTION SECONDS COMMAND...: waits (at most SECONDS) until the
# command succeeds; a failure names DESCRIPTION and shows the pane.
waitUntil() {
  what=$1
  limit=$(($2 * 10))
  shift 2
  tries=0
  while [ $tries -lt $limit ]; do
    if "$@"; then return 0; fi
    tries=$((tries + 1))
    sleep 0.1
  done
  fail "timed out waiting for: $what"
  echo "--- pane:"
  capture
  echo "---"
  return 1
}

paneShows() { capture | grep -Eq -- "$1"; }
# rowShows N REGEX: row N of the pane matches the extended regex.
rowShows() { row "$1" | grep -Eq -- "$2"; }

# waitFor REGEX [SECONDS]: waits (20 s unless told) for a line of the pane
# matching the extended regex.
waitFor() { waitUntil "$1" "${2:-20}" paneShows "$1"; }

# waitForFile PATH: waits (20 s) until the file exists.
waitForFile() { waitUntil "file $1" 20 test -e "$1"; }

# Bells: listenForBells starts counting the bells the pane rings,
# waitForBells N waits until N have rung, stopListening ends the count.
listenForBells() {
  : >"$work/bells"
  tm pipe-pane -t t -o "cat > '$work/bells'"
}
bellsRung() { [ "$(tr -cd '\007' <"$work/bells" | wc -c)" -ge "$1" ]; }
waitForBells() { waitUntil "$1 bell(s)" 20 bellsRung "$1"; }
stopListening() { tm pipe-pane -t t; }

# normalScreen LABEL: the program has given the alternate screen back.
normalScreen() {
  [ "$(tm display-message -t t -p '#{alternate_on}')" = 0 ] || fail "after $1: still on the alternate screen"
}

# modesSane LABEL: echo, icanon, isig and icrnl on, as a shell expects.
modesSane() {
  tm send-keys -t t "stty -a > '$work/stty.txt'; echo STTY-DONE-$1" Enter
  waitFor "^STTY-DONE-$1" || return
  for flag in echo icanon isig icrnl; do
    tr ' ' '\n' <"$work/stty.txt" | grep -qx "$flag" || fail "after $1: stty shows no $flag"
  done
}

# verdict MESSAGE: the exit status of the test.
verdict() {
  if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
  exit 0
}
