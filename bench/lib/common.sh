# Sourced by the benchmark scripts (bench/NAME.sh) that time whole jobs:
# the data files kept between runs and small helpers. Needs what
# bench/run.sh exports (KORVINEX_BUILD, KORVINEX_BENCH_DATA, GEN_DATA).

: "${KORVINEX_BUILD:?run through bench/run.sh}"
bin=$KORVINEX_BUILD/bin

# The mailing list of COUNT records, kept between runs.
data_file() {
  file=$KORVINEX_BENCH_DATA/mail-$1.txt
  [ -f "$file" ] || "$GEN_DATA" "$1" "$file"
  echo "$file"
}

# The same list with UTF-8 names, streets and cities.
utf8_data_file() {
  file=$KORVINEX_BENCH_DATA/mail-utf8-$1.txt
  [ -f "$file" ] || "$GEN_DATA" --utf8 "$1" "$file"
  echo "$file"
}

# The longest line of a file, CR LF not counted.
longest() {
  awk '{ n = length($0); if (substr($0, n) == "\r") n--; if (n > m) m = n } END { print m + 0 }' "$1"
}

now() { date +%s.%N; }
