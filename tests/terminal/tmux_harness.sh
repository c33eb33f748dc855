# The harness the real-terminal tests share, sourced by each of them: a
# private tmux server with a fixed 80x25 window, bounded waits for the pane,
# the check that the shell's terminal modes are sane, and the verdict.
# The sourcing script sets `socket` first. Exits 77 (skipped) without tmux.

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux not installed: skipped"
  exit 77
fi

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

# waitFor REGEX [SECONDS]: waits (20 s unless told) for a line of the pane
# matching the extended regex.
waitFor() {
  tries=0
  limit=$((${2:-20} * 10))
  while [ $tries -lt $limit ]; do
    if capture | grep -Eq -- "$1"; then return 0; fi
    tries=$((tries + 1))
    sleep 0.1
  done
  fail "timed out waiting for: $1"
  echo "--- pane:"
  capture
  echo "---"
  return 1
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
