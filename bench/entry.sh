#!/bin/sh
# bench/entry.sh (run by bench/run.sh entry): option 7 appending 100,000
# records, typed as a key script made from gen_data lines, to a
# 1,000,000-record mailing list, from the hand-off file KORVINEX leaves to the
# end of the job, against
#   dd bs=1
# over the same key script (the floor: keys taken one at a time); then the
# time to the first entry screen on that file against a 10-record one (the
# append reads only the end of the file). ENTRY_RECORDS and ENTRY_ADDED
# change the sizes.
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${ENTRY_RECORDS:-1000000}
added=${ENTRY_ADDED:-100000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-entry-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The keys of the set-up: the prompt file MAIL.PMT taken, display length 10.
setup_keys() {
  printf '\rMAIL.PMT\rY10\rY'
}

# Every line of a data file as the keys that type it: each value and RETURN,
# then RETURN at the review screen.
typed_records() {
  awk '{
    sub(/\r$/, ""); s = $0; out = ""
    for (;;) {
      if (substr(s, 1, 1) == "\"") {
        i = index(substr(s, 2), "\""); v = substr(s, 2, i - 1); s = substr(s, i + 2)
      } else {
        i = index(s, ","); if (i == 0) { v = s; s = "" } else { v = substr(s, 1, i - 1); s = substr(s, i) }
      }
      out = out v "\r"
      if (s == "") break
      s = substr(s, 2)
    }
    printf "%s\r", out
  }' "$1"
}

# A job folder for option 7 on a copy of FILE of COUNT records, as KORVINEX
# leaves it, with a stand-in KORVINEX that ends the run where the main menu
# would show again.
job() {
  dir=$1
  file=$2
  count=$3
  rm -rf "$dir"
  mkdir -p "$dir/bin"
  cp "$file" "$dir/MAIL.TXT"
  printf '7,"N"\r\n"NAME"\r\n"STREET"\r\n"CITY"\r\n"PHONE"\r\n"BIRTHDAY"\r\n"KIND"\r\n"AMOUNT"\r\n' >"$dir/MAIL.PMT"
  printf '"7","S","MAIL.TXT",%s,%s,7,"N"\r\n' "$(longest "$file")" "$count" >"$dir/ZXYXUESX.\$\$\$"
  ln -s "$bin/korvine4" "$dir/bin/korvine4"
  printf '#!/bin/sh\nexit 0\n' >"$dir/bin/korvinex"
  chmod +x "$dir/bin/korvinex"
}

run_job() {
  (cd "$1" && KORVINEX_CONSOLE=script KORVINEX_HOME="$1/bin" "$1/bin/korvine4" <"$2" >/dev/null)
  # The prompt-file history stays, as it should; no other work file may.
  if ls "$1" | grep -v '^pmtzxy' | grep -q '\$\$\$$'; then
    echo "entry.sh: the job did not finish cleanly in $1" >&2
    exit 1
  fi
}

# Best of five runs of the job to its first entry screen, in seconds.
first_screen() {
  best=
  for run in 1 2 3 4 5; do
    job "$scratch/first" "$1" "$2"
    t0=$(now)
    run_job "$scratch/first" "$scratch/first.keys"
    t=$(echo "$(now) - $t0" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

file=$(data_file "$records")
new=$(data_file "$added")
keys=$scratch/append.keys
{ setup_keys; typed_records "$new"; printf 'ENDENTRY\r\r'; } >"$keys"
job "$scratch/append" "$file" "$records"

start=$(now)
run_job "$scratch/append" "$keys"
ours=$(echo "$(now) - $start" | bc)
expected=$(($(wc -l <"$file") + added))
[ "$(wc -l <"$scratch/append/MAIL.TXT")" -eq "$expected" ] ||
  { echo "entry.sh: MAIL.TXT has not $expected lines" >&2; exit 1; }
cmp -s "$new" "$(tail -n "$added" "$scratch/append/MAIL.TXT" >"$scratch/tail.txt"; echo "$scratch/tail.txt")" ||
  { echo "entry.sh: the appended records differ from what was typed" >&2; exit 1; }
rm -rf "$scratch/append" "$scratch/tail.txt"

start=$(now)
dd bs=1 if="$keys" of=/dev/null 2>/dev/null
theirs=$(echo "$(now) - $start" | bc)

echo "option 7, $added records typed onto $records ($(wc -c <"$keys") keys)"
printf '  KORVINE4 hand-off to end %8.3f s\n' "$ours"
printf '  dd bs=1 of the keys      %8.3f s\n' "$theirs"
printf '  ratio                    %8.2f (target at most 2.0)\n' "$(echo "$ours / $theirs" | bc -l)"

{ setup_keys; printf 'ENDENTRY\r\r'; } >"$scratch/first.keys"
small=$scratch/ten.txt
head -n 10 "$file" >"$small"
big_first=$(first_screen "$file" "$records")
small_first=$(first_screen "$small" 10)
echo "the first entry screen (best of 5)"
printf '  on %8s records     %8.3f s\n' "$records" "$big_first"
printf '  on %8s records     %8.3f s\n' 10 "$small_first"
printf '  ratio                    %8.2f (target at most 1.2)\n' "$(echo "$big_first / $small_first" | bc -l)"
