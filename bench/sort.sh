#!/bin/sh
# bench/sort.sh (run by bench/run.sh sort): option 1 on mailing lists of
# 1,000,000 and 5,000,000 records, sorted on field 2 (20 characters,
# ascending), from the hand-off file KORVINEX leaves to the finished output
# file, against
#   LC_ALL=C sort -t, -k2,2 -s
# on the same file, one after the other in the same round. Each round also
# runs the three programs one at a time (the next one a stand-in) for where
# the time goes and the peak memory of each: KORVINE1 is the key pass,
# KORVINE2 the sort passes, KORVINE3 the merge and the output stage. With
# KORVINEX_BASELINE (lib/common.sh) the baseline's whole job is timed too,
# its output compared.
#   SORT_SIZES   record counts (default "1000000 5000000", under
#                `bench/run.sh --big` "10000000 30000000")
#   SORT_ROUNDS  rounds per size (default 3); the median ratio is reported
set -eu
. "$(dirname "$0")/lib/common.sh"

sizes=$(sizes "${SORT_SIZES:-}")
rounds=${SORT_ROUNDS:-3}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-sort-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

programs() { program_folder "$1" "${2:-}" "${3:-}" korvine1 korvine2 korvine3; }

# Sets up a job folder for FILE as KORVINEX leaves it for option 1: line 1
# of the hand-off file (the return marker is KORVINEX's own business).
job() {
  dir=$1
  file=$2
  count=$3
  rm -rf "$dir"
  mkdir -p "$dir"
  ln -sf "$file" "$dir/MAIL.TXT"
  printf '"1","MAIL.TXT","",%s,%s,7,2,"C","","",0,"","","","","","OUT.TXT","","N",0,"A",20,0,0,0,0,0,0,"","S","","C:","2",0,"","","","","",""\r\n' \
    "$count" "$(longest "$file")" >"$dir/ZXYXUESX.\$\$\$"
}

echo "option 1, field 2, 20 characters, ascending; $(nproc) cores, up to 8 workers"
echo "             whole job           one program at a time: s (peak MB)"
printf '%-9s %7s %7s %6s %8s   %-15s %-15s %-15s %s\n' records ours sort ratio baseline \
  KORVINE1 KORVINE2 KORVINE3 "sort (peak MB)"
summary=""
for records in $sizes; do
  file=$(data_file "$records")
  ratios=$scratch/ratios
  : >"$ratios"
  round=1
  while [ "$round" -le "$rounds" ]; do
    # Every job of the round finds the file in memory, the first one too.
    cat "$file" >/dev/null
    programs "$scratch/bin"
    job "$scratch/job" "$file" "$records"
    /usr/bin/time -o "$scratch/ours.time" -f "%e" \
      sh -c 'cd "$1" && KORVINEX_CONSOLE=script KORVINEX_HOME="$2" "$2/korvine1" </dev/null >/dev/null' \
      job "$scratch/job" "$scratch/bin"
    ours=$(cat "$scratch/ours.time")
    finished "$scratch/job"

    /usr/bin/time -o "$scratch/sort.time" -f "%e %M" \
      sh -c 'LC_ALL=C sort -t, -k2,2 -s "$1" >"$2"' sort "$file" "$scratch/sorted.txt"
    theirs=$(awk '{ print $1 }' "$scratch/sort.time")
    # The same records: as many lines as sort wrote (the orders differ, the
    # fast sort's collation taking letters and digits only).
    if [ "$(wc -l <"$scratch/job/OUT.TXT")" != "$(wc -l <"$scratch/sorted.txt")" ]; then
      echo "sort.sh: the output holds another number of records than sort's" >&2
      exit 1
    fi
    rm -f "$scratch/sorted.txt"
    base=-
    if [ -n "${KORVINEX_BASELINE:-}" ]; then
      mv "$scratch/job/OUT.TXT" "$scratch/ours.txt"
      job "$scratch/job" "$file" "$records"
      base=$(baseline_job "$scratch/job" "$scratch/ours.txt" korvine1 korvine2 korvine3)
      rm -f "$scratch/ours.txt"
    fi
    rm -rf "$scratch/job"

    stages=$(programs_alone "$file" "$records" korvine1 korvine2 korvine3)
    round_row "$records" "$ours" "$theirs" "$base" "$stages" "$scratch/sort.time"
    round=$((round + 1))
  done
  summary="$summary$(printf '  %s records: median ratio %.2f over %s rounds' "$records" "$(median <"$ratios")" "$rounds")
"
done
if [ -n "${KORVINEX_BASELINE:-}" ]; then
  echo "baseline: its whole job; ~ its output holds the same records in another order"
fi
printf 'ours / sort (target at most 0.8 at 1,000,000 records, 0.7 from 5,000,000 up;\nevery program at most half the memory of sort):\n%s' "$summary"
