#!/bin/sh
# bench/index.sh (run by bench/run.sh index): option 9 on a 1,000,000-record
# mailing list in fixed-length records (as option 10 writes them), a key
# index on field 2 with 20 characters, from the hand-off file KORVINEX leaves
# to the end of the job:
#   the build (a run that builds the index and stops, minus one that answers
#   N) against `wc -l` of the file;
#   20 EQ searches for a key only the last record holds (a run with them,
#   minus the one that only builds) against 20 `grep -c -F` of it;
#   the peak memory of KORVINE4 in the run with the searches.
# Each time is the best of three runs. INDEX_RECORDS changes the size.
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${INDEX_RECORDS:-1000000}
searches=20
key="ZZZ ONLY THE LAST ONE"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-index-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The fixed-length file, kept between runs: the mailing list, the street of
# its last record made unique, every line filled with blanks to the longest.
fixed_file() {
  file=$KORVINEX_BENCH_DATA/index-fixed-$records.dat
  if [ ! -f "$file" ]; then
    source=$(data_file "$records")
    width=$(longest "$source")
    tr -d '\r' <"$source" | awk -v n="$records" -v key="$key" -v w="$width" -F, '
      NR == n { $0 = $1 "," key substr($0, length($1 $2) + 2) }
      { printf "%-*s\r\n", w, $0 }' >"$file"
  fi
  echo "$file"
}

# A job folder for option 9 on FILE, with a stand-in KORVINEX that ends the
# run where the main menu would show again.
job() {
  dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/bin"
  ln -s "$2" "$dir/MAIL.DAT"
  printf '7,"N"\r\n"NAME"\r\n"STREET"\r\n"CITY"\r\n"PHONE"\r\n"BIRTHDAY"\r\n"KIND"\r\n"AMOUNT"\r\n' >"$dir/MAIL.PMT"
  printf '"9","R","MAIL.DAT",%s,%s,7,"N"\r\n' "$(longest "$2")" "$records" >"$dir/ZXYXUESX.\$\$\$"
  ln -s "$bin/korvine4" "$dir/bin/korvine4"
  printf '#!/bin/sh\nexit 0\n' >"$dir/bin/korvinex"
  chmod +x "$dir/bin/korvinex"
}

# Runs the job on KEYS (a fresh job folder each time); prints the seconds
# of the best of three runs. A third argument is put before the program.
timed_job() {
  best=
  for run in 1 2 3; do
    job "$scratch/job" "$file"
    t0=$(now)
    (cd "$scratch/job" && KORVINEX_CONSOLE=script KORVINEX_HOME="$scratch/job/bin" \
      ${2:-} "$scratch/job/bin/korvine4" <"$1" >/dev/null)
    t=$(echo "$(now) - $t0" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

greps() {
  i=0
  while [ $i -lt $searches ]; do
    grep -c -F "$key" "$file" || true
    i=$((i + 1))
  done
}

file=$(fixed_file)
setup='\rMAIL.PMT\rY10\rY'
# Stop: no new key field, sure; no prompt file; no records to add. Without
# an index the key field is not asked.
stop='SNY\rN'
printf "$setup"'NSY\rN' >"$scratch/none.keys"
printf "$setup"'Y2\rC20\r'"$stop" >"$scratch/build.keys"
{
  printf "$setup"'Y2\rC20\r'
  i=0
  while [ $i -lt $searches ]; do
    printf 'KEQ%s\r\r\r' "$key"
    i=$((i + 1))
  done
  printf "$stop"
} >"$scratch/search.keys"

none=$(timed_job "$scratch/none.keys")
build=$(timed_job "$scratch/build.keys")
search=$(timed_job "$scratch/search.keys" "/usr/bin/time -o $scratch/memory -f %M")
wc=$(best wc -l "$file")
grep=$(best greps)

ours_build=$(echo "$build - $none" | bc)
ours_search=$(echo "$search - $build" | bc)
echo "option 9, $records fixed-length records, index on field 2, 20 characters"
printf '  the build                %8.3f s\n' "$ours_build"
printf '  wc -l                    %8.3f s\n' "$wc"
printf '  ratio                    %8.2f (target at most 2.5)\n' "$(echo "$ours_build / $wc" | bc -l)"
printf '  %d EQ searches           %8.3f s\n' "$searches" "$ours_search"
printf '  %d grep -c -F            %8.3f s\n' "$searches" "$grep"
printf '  ratio                    %8.2f (target at most 1.0)\n' "$(echo "$ours_search / $grep" | bc -l)"
printf '  peak memory of KORVINE4  %8.1f MB (target under 256 MB)\n' "$(echo "$(cat "$scratch/memory") / 1024" | bc -l)"
