#!/bin/sh
# bench/fields.sh (run by bench/run.sh fields): option 5 on a 1,000,000-record
# mailing list, from the hand-off file KORVINEX leaves to the finished file:
# type A, the total of fields 4 and 7 at 2 places, against
#   awk -F, '{ sub(/\r$/, ""); s = $(NF-3) + $NF
#              if (s == int(s)) printf "%s,%d\r\n", $0, s; else printf "%s,%.2f\r\n", $0, s }'
# and type B, three empty fields with a numeric last field, against
#   awk '{ sub(/\r$/, ""); printf "%s,,,\r\n", $0 }'
# on the same file, each output identical to awk's; then the peak memory of
# KORVINE6 on 10,000 and on 1,000,000 records. FIELDS_RECORDS and
# FIELDS_SMALL_RECORDS change the sizes.
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${FIELDS_RECORDS:-1000000}
small=${FIELDS_SMALL_RECORDS:-10000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-fields-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
job_line='"5","MAIL.TXT","",0,0,7,0,"","","",0,"","","","","","OUT.TXT","","",0,"",0,0,0,0,0,0,0,"","","","","",0,"","","","","",""'
. "$(dirname "$0")/lib/report_job.sh"

# The keys of each type: A, RETURN at the record display, fields 4 and 7,
# RETURN, 2 places; B, three fields, numeric.
printf 'A\r4\r7\r\r2' >"$scratch/total.keys"
printf 'B3\rN' >"$scratch/blank.keys"

# fields_job DIR FILE KEYS [LOG]: option 5 in a fresh DIR; its new file is
# DIR/OUT.TXT.
fields_job() {
  rm -rf "$1"
  report_job "$@"
  if [ ! -s "$1/OUT.TXT" ]; then
    echo "fields.sh: the job wrote no file in $1" >&2
    exit 1
  fi
}

# compare NAME TARGET KEYS AWK-PROGRAM [AWK-OPTIONS]: times both on the file
# and checks that they wrote the same bytes; TARGET is the ratio to reach.
compare() {
  name=$1
  target=$2
  keys=$3
  program=$4
  shift 4
  start=$(now)
  fields_job "$scratch/job" "$file" "$keys"
  ours=$(echo "$(now) - $start" | bc)
  start=$(now)
  awk "$@" "$program" "$file" >"$scratch/awk.txt"
  theirs=$(echo "$(now) - $start" | bc)
  if ! cmp -s "$scratch/job/OUT.TXT" "$scratch/awk.txt"; then
    echo "fields.sh: type $name differs from awk's" >&2
    exit 1
  fi
  printf '  type %s: KORVINE6 %8.3f s, awk %8.3f s, ratio %5.2f (target at most %s)\n' \
    "$name" "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)" "$target"
  rm -f "$scratch/job/OUT.TXT" "$scratch/awk.txt"
}

file=$(data_file "$records")
echo "option 5 on $records records, the hand-off to the finished file"
compare A 1.0 "$scratch/total.keys" \
  '{ sub(/\r$/, ""); s = $(NF-3) + $NF; if (s == int(s)) printf "%s,%d\r\n", $0, s; else printf "%s,%.2f\r\n", $0, s }' \
  -F,
compare B 1.5 "$scratch/blank.keys" '{ sub(/\r$/, ""); printf "%s,,,\r\n", $0 }'

fields_job "$scratch/small" "$(data_file "$small")" "$scratch/total.keys" "$scratch/small.mem"
fields_job "$scratch/large" "$file" "$scratch/total.keys" "$scratch/large.mem"
printf '  peak memory of type A: %s records %6.1f MB, %s records %6.1f MB\n' \
  "$small" "$(megabytes "$scratch/small.mem")" "$records" "$(megabytes "$scratch/large.mem")"
