#!/bin/sh
# bench/charset.sh (run by bench/run.sh charset): option 4, a designed
# report "DS" of the name (20 characters), the city (25) and the amount
# (totalled) of a 1,000,000-record mailing list into a disk file, in utf-8:
# on a list of ASCII names and on the same list with UTF-8 names, streets
# and cities (accented and East Asian). Every cut and pad of the UTF-8
# report counts characters; it should take at most 1.2 times as long. The
# same ASCII report in cp437, the PC's bytes, is shown beside them.
# Each time is the best of three runs; CHARSET_RECORDS changes the size,
# CHARSET_ROUNDS the rounds (default 3, the median ratio is reported).
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${CHARSET_RECORDS:-1000000}
rounds=${CHARSET_ROUNDS:-3}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-charset-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
. "$(dirname "$0")/lib/report_job.sh"

# DS, RETURN at the record display, no prompt files, no record numbers;
# items 1 (20 wide), 3 (25 wide) and 7N with 2 decimals, each with its
# heading; the disk file and its title; RETURN after the report, no format
# stored, no other listing.
printf 'DS\r\r\r\rN1\r20\rNAME\r3\r25\rCITY\r7N\r2AMOUNT\r\rOUT.TXT\rMAILING LIST\r\r\rN' \
  >"$scratch/keys"

ascii=$(data_file "$records")
utf8=$(utf8_data_file "$records")

# report_in CHARSET FILE: the report of FILE in that character set.
report_in() {
  rm -f "$scratch/job/OUT.TXT"
  KORVINEX_CHARSET=$1
  export KORVINEX_CHARSET
  report_job "$scratch/job" "$2" "$scratch/keys"
  unset KORVINEX_CHARSET
  if [ ! -s "$scratch/job/OUT.TXT" ]; then
    echo "charset.sh: no report written" >&2
    exit 1
  fi
}

ratios=""
echo "option 4, designed report of fields 1, 3, 7N, $records records, into a disk file"
for round in $(seq "$rounds"); do
  a=$(best report_in utf-8 "$ascii")
  u=$(best report_in utf-8 "$utf8")
  p=$(best report_in cp437 "$ascii")
  ratio=$(echo "$u / $a" | bc -l)
  ratios="$ratios $ratio"
  printf '  round %s: ASCII %7.3f s  UTF-8 %7.3f s  ratio %5.2f   (cp437 ASCII %7.3f s)\n' \
    "$round" "$a" "$u" "$ratio" "$p"
done
median=$(echo "$ratios" | tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }')
printf '  median ratio UTF-8 / ASCII  %5.2f (target at most 1.2)\n' "$median"
