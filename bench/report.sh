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

: "${KORVINEX_BUILD:?run through bench/run.sh}"
bin=$KORVINEX_BUILD/bin
records=${REPORT_RECORDS:-1000000}
small=${REPORT_SMALL_RECORDS:-10000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-report-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
now() { date +%s.%N; }

data_file() {
  file=$KORVINEX_BENCH_DATA/mail-$1.txt
  [ -f "$file" ] || "$GEN_DATA" "$1" "$file"
  echo "$file"
}

# KORVINE6 as KORVINEX chains it, and a stand-in KORVINEX where the main
# menu would show again.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/korvinex"
chmod +x "$scratch/bin/korvinex"

# The keys: S, RETURN at the record display, no record numbers, items 4, 6
# and 7J (the third is the last a quick screen listing takes), the disk
# file, RETURN after the report, no other listing.
printf 'S\r\rN4\r6\r7J\rOUT.TXT\r\rN' >"$scratch/keys"

# Runs the job on FILE in folder DIR, under /usr/bin/time when LOG is given.
run_job() {
  dir=$1
  file=$2
  log=${3:-}
  mkdir -p "$dir"
  ln -sf "$file" "$dir/MAIL.TXT"
  printf '"4","MAIL.TXT","",0,0,7,0,"","","",0,"","","","","","","","",0,"",0,0,0,0,0,0,0,"","","","","",0,"","","","","",""\r\n' \
    >"$dir/ZXYXUESX.\$\$\$"
  if [ -n "$log" ]; then
    (cd "$dir" && KORVINEX_CONSOLE=script KORVINEX_HOME="$scratch/bin" \
      /usr/bin/time -o "$log" -f %M "$bin/korvine6" <"$scratch/keys" >/dev/null)
  else
    (cd "$dir" && KORVINEX_CONSOLE=script KORVINEX_HOME="$scratch/bin" \
      "$bin/korvine6" <"$scratch/keys" >/dev/null)
  fi
  if [ ! -s "$dir/OUT.TXT" ] || ls "$dir" | grep -q '\$\$\$$'; then
    echo "report.sh: the job did not finish cleanly in $dir" >&2
    exit 1
  fi
}

file=$(data_file "$records")
start=$(now)
run_job "$scratch/job" "$file"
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

run_job "$scratch/small" "$(data_file "$small")" "$scratch/small.mem"
run_job "$scratch/large" "$file" "$scratch/large.mem"
printf '  peak memory: %s records %7.1f MB, %s records %7.1f MB\n' \
  "$small" "$(echo "$(cat "$scratch/small.mem") / 1024" | bc -l)" \
  "$records" "$(echo "$(cat "$scratch/large.mem") / 1024" | bc -l)"
