#!/bin/sh
# bench/sort.sh (run by bench/run.sh sort): option 1 on a 1,000,000-record
# mailing list, sorted on field 2 (20 characters, ascending), from the
# hand-off file KORVINEX leaves to the finished output file, against
#   LC_ALL=C sort -t, -k2,2 -s
# on the same file; then the peak memory of the programs on a 5,000,000-record
# sort. SORT_RECORDS and SORT_BIG_RECORDS change the sizes.
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${SORT_RECORDS:-1000000}
big=${SORT_BIG_RECORDS:-5000000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-sort-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A program folder in which the real modules chain each other and a
# stand-in KORVINEX ends the job where the main menu would show again.
# With a LOG, every program runs under /usr/bin/time and appends its peak
# memory; a program's figure takes in the programs it chains to.
programs() {
  home=$1
  log=${2:-}
  mkdir -p "$home"
  for p in korvine1 korvine2 korvine3; do
    if [ -n "$log" ]; then
      printf '#!/bin/sh\nexec /usr/bin/time -a -o "%s" -f "%s %%M" "%s"\n' "$log" "$p" "$bin/$p" >"$home/$p"
    else
      printf '#!/bin/sh\nexec "%s"\n' "$bin/$p" >"$home/$p"
    fi
    chmod +x "$home/$p"
  done
  printf '#!/bin/sh\nexit 0\n' >"$home/korvinex"
  chmod +x "$home/korvinex"
}

# Sets up a job folder for FILE as KORVINEX leaves it for option 1: line 1
# of the hand-off file (the return marker is KORVINEX's own business).
job() {
  dir=$1
  file=$2
  count=$3
  mkdir -p "$dir"
  ln -sf "$file" "$dir/MAIL.TXT"
  printf '"1","MAIL.TXT","",%s,%s,7,2,"C","","",0,"","","","","","OUT.TXT","","N",0,"A",20,0,0,0,0,0,0,"","S","","C:","2",0,"","","","","",""\r\n' \
    "$count" "$(longest "$file")" >"$dir/ZXYXUESX.\$\$\$"
}

run_job() {
  (cd "$1" && KORVINEX_CONSOLE=script KORVINEX_HOME="$2" "$2/korvine1" </dev/null >/dev/null)
  if [ ! -s "$1/OUT.TXT" ] || ls "$1" | grep -q '\$\$\$$'; then
    echo "sort.sh: the job did not finish cleanly in $1" >&2
    exit 1
  fi
}

file=$(data_file "$records")
programs "$scratch/bin"
job "$scratch/job" "$file" "$records"

start=$(now)
run_job "$scratch/job" "$scratch/bin"
ours=$(echo "$(now) - $start" | bc)

start=$(now)
LC_ALL=C sort -t, -k2,2 -s "$file" >"$scratch/sorted.txt"
theirs=$(echo "$(now) - $start" | bc)

echo "option 1, $records records, field 2, 20 characters, ascending"
printf '  KORVINE1 to output file  %8.3f s\n' "$ours"
printf '  LC_ALL=C sort -k2,2 -s   %8.3f s\n' "$theirs"
printf '  ratio                    %8.2f (target at most 1.5)\n' "$(echo "$ours / $theirs" | bc -l)"
rm -f "$scratch/sorted.txt" "$scratch/job/OUT.TXT"

file=$(data_file "$big")
log=$scratch/memory.log
programs "$scratch/bin-memory" "$log"
job "$scratch/big" "$file" "$big"
start=$(now)
run_job "$scratch/big" "$scratch/bin-memory"
elapsed=$(echo "$(now) - $start" | bc)
echo "option 1, $big records: $(printf '%.1f' "$elapsed") s; peak memory (each figure takes in the programs chained after it):"
awk '{ printf "  from %-9s %7.1f MB%s\n", toupper($1), $2 / 1024, ($2 < 1048576 ? "" : "  OVER 1 GB") }' "$log"
