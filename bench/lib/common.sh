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

# The record counts of a benchmark that times jobs at several sizes: its own
# setting (the first argument, e.g. "$SORT_SIZES") if any, else 10,000,000
# and 30,000,000 under `bench/run.sh --big`, else 1,000,000 and 5,000,000.
sizes() {
  if [ -n "${1:-}" ]; then
    echo "$1"
  elif [ -n "${KORVINEX_BENCH_BIG:-}" ]; then
    echo "10000000 30000000"
  else
    echo "1000000 5000000"
  fi
}

# program_folder HOME ALONE TIMES PROGRAM...: a program folder in which the
# real PROGRAMs chain each other and a stand-in KORVINEX ends the job where
# the main menu would show again. With ALONE (a program's name), that one
# runs alone: every other one is a stand-in that ends at once, and it runs
# under /usr/bin/time, its wall time and peak memory (KB) going to TIMES.
# The programs are those of the build, or of BUILT_IN when it is set.
program_folder() {
  home=$1
  alone=$2
  times=$3
  shift 3
  from=${BUILT_IN:-$bin}
  rm -rf "$home"
  mkdir -p "$home"
  for q in "$@" korvinex; do
    if [ -z "$alone" ] && [ "$q" != korvinex ]; then
      printf '#!/bin/sh\nexec "%s"\n' "$from/$q" >"$home/$q"
    elif [ "$alone" = "$q" ]; then
      printf '#!/bin/sh\nexec /usr/bin/time -o "%s" -f "%%e %%M" "%s"\n' "$times" "$from/$q" >"$home/$q"
    else
      printf '#!/bin/sh\nexit 0\n' >"$home/$q"
    fi
    chmod +x "$home/$q"
  done
}

# run_in JOB HOME PROGRAM: runs PROGRAM of the program folder HOME in the job
# folder JOB on the script terminal, without keys.
run_in() {
  (cd "$1" && KORVINEX_CONSOLE=script KORVINEX_HOME="$2" "$2/$3" </dev/null >/dev/null)
}

# finished JOB: the job left its output and no work file, else the benchmark stops.
finished() {
  if [ ! -s "$1/OUT.TXT" ] || ls "$1" | grep -q '\$\$\$$'; then
    echo "$(basename "$0"): the job did not finish cleanly in $1" >&2
    exit 1
  fi
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "SECONDS (PEAK MB)" of a /usr/bin/time -f "%e %M" file.
time_and_peak() { awk '{ printf "%6.2f (%4.0f)", $1, $2 / 1024 }' "$1"; }

# With KORVINEX_BASELINE (the bin folder of another build, e.g. one of the
# main branch), a benchmark also times the whole job with those programs in
# each round and compares both outputs.
# baseline_job JOB OURS PROGRAM...: runs the job folder JOB (made afresh)
# with the baseline's PROGRAMs, the first one started; prints its seconds
# when its OUT.TXT is the same bytes as the file OURS, the seconds and "~"
# when it holds the same lines in another order (a sort may order equal
# keys otherwise than the baseline did), and stops the benchmark otherwise.
baseline_job() {
  dir=$1
  ours_output=$2
  shift 2
  BUILT_IN=$KORVINEX_BASELINE
  program_folder "$scratch/bin-baseline" "" "" "$@"
  BUILT_IN=
  start=$(now)
  run_in "$dir" "$scratch/bin-baseline" "$1"
  seconds=$(printf '%.2f' "$(echo "$(now) - $start" | bc)")
  finished "$dir"
  if cmp -s "$dir/OUT.TXT" "$ours_output"; then
    echo "$seconds"
  elif [ "$(LC_ALL=C sort "$dir/OUT.TXT" | cksum)" = "$(LC_ALL=C sort "$ours_output" | cksum)" ]; then
    echo "$seconds~"
  else
    echo "$(basename "$0"): the output differs from the baseline's" >&2
    exit 1
  fi
}

# programs_alone FILE RECORDS PROGRAM...: the job of the calling script (its
# `job` and `programs`) run once more with each PROGRAM timed alone; prints
# each one's seconds and peak MB.
programs_alone() {
  alone_file=$1
  alone_records=$2
  shift 2
  job "$scratch/alone" "$alone_file" "$alone_records"
  stages=""
  for program in "$@"; do
    programs "$scratch/bin-alone" "$program" "$scratch/$program.time"
    run_in "$scratch/alone" "$scratch/bin-alone" "$program"
    stages="$stages$(time_and_peak "$scratch/$program.time")    "
  done
  finished "$scratch/alone"
  rm -rf "$scratch/alone"
  printf '%s' "$stages"
}

# round_row RECORDS OURS THEIRS BASE STAGES PEER_TIMES: one round's row, its
# ratio added to the file $ratios.
round_row() {
  ratio=$(echo "$2 / $3" | bc -l)
  echo "$ratio" >>"$ratios"
  printf '%-9s %7.2f %7.2f %6.2f %8s  %s %s\n' "$1" "$2" "$3" "$ratio" "$4" "$5" \
    "$(awk '{ printf "(%.0f)", $2 / 1024 }' "$6")"
}

# best COMMAND...: the best of three runs of a command, in seconds.
best() {
  bestTime=
  for run in 1 2 3; do
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    if [ -z "$bestTime" ] || awk -v t="$t" -v b="$bestTime" 'BEGIN { exit !(t < b) }'; then
      bestTime=$t
    fi
  done
  echo "$bestTime"
}
