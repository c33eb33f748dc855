#!/bin/sh
# bench/report.sh (run by bench/run.sh report): option 4, a quick listing "S"
# of fields 4, 6 and 7 (justified, no total) of a 1,000,000-record mailing
# list into a disk file, from the hand-off file KORVINEX leaves to the
# finished file, against
#   awk -F, '{ printf "%-23.23s %-23.23s %23.2f\r\n", $(NF-3), $(NF-1), $NF }
#            END { printf "\r\n" }'
# on the same file (the last line is the empty totals line); then the peak
# memory of KORVINE6 on 10,000 and on 1,000,000 records.
# REPORT_RECORDS and REPORT_SMALL_RECORDS change the sizes.
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${REPORT_RECORDS:-1000000}
small=${REPORT_SMALL_RECORDS:-10000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-report-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
. "$(dirname "$0")/lib/report_job.sh"

# S, RETURN at the record display, no record numbers, items 4, 6 and 7J
# (the third is the last a quick screen listing takes), the disk file,
# RETURN after the report, no format stored, no other listing.
printf 'S\r\rN4\r6\r7J\rOUT.TXT\r\r\rN' >"$scratch/keys"

file=$(data_file "$records")
start=$(now)
report_job "$scratch/job" "$file" "$scratch/keys"
ours=$(echo "$(now) - $start" | bc)

start=$(now)
awk -F, '{ printf "%-23.23s %-23.23s %23.2f\r\n", $(NF-3), $(NF-1), $NF } END { printf "\r\n" }' \
  "$file" >"$scratch/awk.txt"
theirs=$(echo "$(now) - $start" | bc)

if ! cmp -s "$scratch/job/OUT.TXT" "$scratch/awk.txt"; then
  echo "report.sh: the report differs from awk's" >&2
  exit 1
fi
echo "option 4, quick listing of fields 4, 6, 7J, $records records, into a disk file"
printf '  KORVINE6 to the disk file  %8.3f s\n' "$ours"
printf '  awk printf                 %8.3f s\n' "$theirs"
printf '  ratio                      %8.2f (target at most 1.5)\n' "$(echo "$ours / $theirs" | bc -l)"
rm -f "$scratch/job/OUT.TXT" "$scratch/awk.txt"

report_job "$scratch/small" "$(data_file "$small")" "$scratch/keys" "$scratch/small.mem"
report_job "$scratch/large" "$file" "$scratch/keys" "$scratch/large.mem"
printf '  peak memory: %s records %7.1f MB, %s records %7.1f MB\n' \
  "$small" "$(megabytes "$scratch/small.mem")" "$records" "$(megabytes "$scratch/large.mem")"
