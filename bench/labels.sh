#!/bin/sh
# bench/labels.sh (run by bench/run.sh labels): option 4 on a 1,000,000-record
# mailing list. A label format to the printer (no prompts, tab 1, width 40,
# 1 line between, 1 copy) of fields 4, 5 and 6 into a disk file, from the
# hand-off file KORVINEX leaves to the finished file, against
#   awk -F, '{ printf "%s\r\n%s\r\n%s\r\n\r\n", $(NF-3), $(NF-2), $(NF-1) }'
# on the same file; then the tabular block format of the same fields, both
# passes, the printer destination a file, against that label run (target:
# at most 3 times); then the peak memory of each on 10,000 and 1,000,000
# records. LABELS_RECORDS and LABELS_SMALL_RECORDS change the sizes.
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${LABELS_RECORDS:-1000000}
small=${LABELS_SMALL_RECORDS:-10000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-labels-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
. "$(dirname "$0")/lib/report_job.sh"

# The label format: RETURN at the record display, no prompt file, no record
# numbers, tab 1, width 40, items 4, 5, 6, the disk file, 1 line between,
# 1 copy; RETURN after the report, no format stored, no other listing.
printf 'LFP\r\r\r\rN1\r40\r4\r5\r6\r\rOUT.TXT\r1\r1\r\r\rN' >"$scratch/labels.keys"
# The block format: no prompt file, 80 columns, items 4, 5, 6; the second
# pass with no title; RETURN at the report menu.
printf 'TBF\r\r\r\r80\r4\r5\r6\r\r\r\r' >"$scratch/block.keys"

file=$(data_file "$records")
start=$(now)
report_job "$scratch/labels" "$file" "$scratch/labels.keys"
labels=$(echo "$(now) - $start" | bc)

start=$(now)
awk -F, '{ printf "%s\r\n%s\r\n%s\r\n\r\n", $(NF-3), $(NF-2), $(NF-1) }' "$file" >"$scratch/awk.txt"
theirs=$(echo "$(now) - $start" | bc)
if ! cmp -s "$scratch/labels/OUT.TXT" "$scratch/awk.txt"; then
  echo "labels.sh: the label format differs from awk's" >&2
  exit 1
fi
rm -f "$scratch/labels/OUT.TXT" "$scratch/awk.txt"

start=$(now)
report_job "$scratch/block" "$file" "$scratch/block.keys"
block=$(echo "$(now) - $start" | bc)
if [ ! -s "$scratch/block/PRINTER.TXT" ]; then
  echo "labels.sh: the block format printed nothing" >&2
  exit 1
fi
rm -f "$scratch/block/PRINTER.TXT"

echo "option 4, fields 4, 5, 6 of $records records"
printf '  label format to a disk file  %8.3f s\n' "$labels"
printf '  awk printf                   %8.3f s\n' "$theirs"
printf '  ratio                        %8.2f (target at most 1.5)\n' "$(echo "$labels / $theirs" | bc -l)"
printf '  tabular block, both passes   %8.3f s\n' "$block"
printf '  ratio to the label format    %8.2f (target at most 3)\n' "$(echo "$block / $labels" | bc -l)"

smallFile=$(data_file "$small")
for kind in labels block; do
  report_job "$scratch/$kind-small" "$smallFile" "$scratch/$kind.keys" "$scratch/$kind-small.mem"
  report_job "$scratch/$kind-large" "$file" "$scratch/$kind.keys" "$scratch/$kind-large.mem"
  rm -f "$scratch/$kind-large/OUT.TXT" "$scratch/$kind-large/PRINTER.TXT"
  printf '  peak memory, %-6s %s records %6.1f MB, %s records %6.1f MB\n' "$kind:" \
    "$small" "$(megabytes "$scratch/$kind-small.mem")" "$records" "$(megabytes "$scratch/$kind-large.mem")"
done
