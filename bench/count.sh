#!/bin/sh
# The record count against the tools a user would pick instead: the complete
# check of a variable-length file against `wc -l` of the same file (target:
# within 1.5 times), and the quick check of a fixed-length file, which reads
# only the tail (the bytes it read are printed).
# Run by bench/run.sh count; COUNT_RECORDS sets the size (default 1,000,000).
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${COUNT_RECORDS:-1000000}
bench=$KORVINEX_BUILD/bench/count_bench
[ -x "$bench" ] || cmake --build "$KORVINEX_BUILD" -j "$JOBS" --target count_bench >/dev/null
data=$KORVINEX_BENCH_DATA
variable=$data/count-variable-$records.dat
fixed=$data/count-fixed-$records.dat
[ -f "$variable" ] || "$GEN_DATA" "$records" "$variable"
if [ ! -f "$fixed" ]; then
  # The same records, each filled with blanks to the longest line: what
  # option 10 writes.
  longest=$(tr -d '\r' <"$variable" | awk '{ if (length($0) > m) m = length($0) } END { print m }')
  tr -d '\r' <"$variable" | awk -v w="$longest" '{ printf "%-*s\r\n", w, $0 }' >"$fixed"
fi

size=$(wc -c <"$variable")
echo "complete check of $records variable-length records ($size bytes):"
"$bench" complete "$variable"
wcTime=$(best wc -l "$variable")
countTime=$(best "$bench" complete "$variable")
printf '  wc -l          %.3f s\n' "$wcTime"
printf '  complete check %.3f s\n' "$countTime"
awk -v c="$countTime" -v w="$wcTime" 'BEGIN { printf "  ratio          %.2f (target 1.5 or less)\n", c / w }'

size=$(wc -c <"$fixed")
echo "quick check of $records fixed-length records ($size bytes):"
"$bench" quick "$fixed" | sed 's/^/  /'
quickTime=$(best "$bench" quick "$fixed")
printf '  quick check    %.3f s\n' "$quickTime"
