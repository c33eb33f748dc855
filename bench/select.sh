#!/bin/sh
# bench/select.sh (run by bench/run.sh select): option 2 on mailing lists of
# 1,000,000 and 5,000,000 records, the records whose numeric last field is
# greater than 500, from the hand-off file KORVINEX leaves to the finished
# output file, against
#   awk -F, '$NF + 0 > 500' (the + 0: the last field ends in CR)
# on the same file, one after the other in the same round; the outputs must
# be the same bytes. Each round also runs the two programs one at a time
# (the other a stand-in) for their time and peak memory: KORVINE1 is the key
# pass and the selection, KORVINE3 the marks and the output stage. With
# KORVINEX_BASELINE (lib/common.sh) the baseline's whole job is timed too,
# its output compared.
#   SELECT_SIZES   record counts (default "1000000 5000000", under
#                  `bench/run.sh --big` "10000000 30000000")
#   SELECT_ROUNDS  rounds per size (default 3); the median ratio is reported
set -eu
. "$(dirname "$0")/lib/common.sh"

sizes=$(sizes "${SELECT_SIZES:-}")
rounds=${SELECT_ROUNDS:-3}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-select-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT

programs() { program_folder "$1" "${2:-}" "${3:-}" korvine1 korvine3; }

# A job folder for FILE with line 1 of the hand-off file as KORVINEX writes
# it for this job.
job() {
  rm -rf "$1"
  mkdir -p "$1"
  ln -sf "$2" "$1/MAIL.TXT"
  printf '"2","MAIL.TXT","",%s,%s,7,7,"","F","I",7,"N","","GT","","","OUT.TXT","","N",0,"",0,3,500,0,0,0,0,"","S","","C:","",0,"","","","","",""\r\n' \
    "$3" "$(longest "$2")" >"$1/ZXYXUESX.\$\$\$"
}

echo "option 2, numeric last field GT 500; $(nproc) cores, up to 8 workers"
echo "             whole job           one program at a time: s (peak MB)"
printf '%-9s %7s %7s %6s %8s   %-15s %-15s %s\n' records ours awk ratio baseline KORVINE1 KORVINE3 \
  "awk (peak MB)"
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
    start=$(now)
    run_in "$scratch/job" "$scratch/bin" korvine1
    ours=$(echo "$(now) - $start" | bc)
    finished "$scratch/job"

    /usr/bin/time -o "$scratch/awk.time" -f "%e %M" \
      sh -c 'awk -F, '\''$NF + 0 > 500'\'' "$1" >"$2"' awk "$file" "$scratch/awk.txt"
    theirs=$(awk '{ print $1 }' "$scratch/awk.time")
    if ! cmp -s "$scratch/job/OUT.TXT" "$scratch/awk.txt"; then
      echo "select.sh: the selection differs from awk's" >&2
      exit 1
    fi
    base=-
    if [ -n "${KORVINEX_BASELINE:-}" ]; then
      job "$scratch/job" "$file" "$records"
      base=$(baseline_job "$scratch/job" "$scratch/awk.txt" korvine1 korvine3)
    fi
    rm -rf "$scratch/awk.txt" "$scratch/job"

    stages=$(programs_alone "$file" "$records" korvine1 korvine3)
    round_row "$records" "$ours" "$theirs" "$base" "$stages" "$scratch/awk.time"
    round=$((round + 1))
  done
  summary="$summary$(printf '  %s records: median ratio %.2f over %s rounds' "$records" "$(median <"$ratios")" "$rounds")
"
done
printf 'ours / awk (target at most 1.0; every program under 64 MB):\n%s' "$summary"
