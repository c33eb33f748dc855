#!/bin/sh
# bench/run.sh [NAME [ARGS...]]: builds what the benchmarks need and runs one.
#   bench/run.sh record     the record layer's Google Benchmark (ARGS go to it,
#                           e.g. --records=100000 or --benchmark_filter=readItem)
#   bench/run.sh NAME       bench/NAME.sh
#   bench/run.sh            all of them, record first
#   bench/run.sh --big [NAME...]
#                           the benchmarks that time jobs at several sizes
#                           (sort and select, unless NAMEs are given) at
#                           10,000,000 and 30,000,000 records; a few GB of
#                           data files and minutes of time, never run by the
#                           tests
# Benchmark scripts find, in the environment: KORVINEX_BUILD (the build
# folder, programs in its bin/), KORVINEX_BENCH_DATA (a folder for data files
# kept between runs), GEN_DATA (the mailing-list generator:
# "$GEN_DATA" RECORDS FILE) and JOBS (the jobs a build runs at once; the
# number of processors unless set, as in the Makefile), and under --big
# KORVINEX_BENCH_BIG=1.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
KORVINEX_BUILD=${KORVINEX_BUILD:-$root/build}
KORVINEX_BENCH_DATA=${KORVINEX_BENCH_DATA:-$KORVINEX_BUILD/bench-data}
GEN_DATA=$KORVINEX_BUILD/bench/gen_data
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export KORVINEX_BUILD KORVINEX_BENCH_DATA GEN_DATA JOBS

configure() {
  if [ ! -f "$KORVINEX_BUILD/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$KORVINEX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  mkdir -p "$KORVINEX_BENCH_DATA"
}

run_record() {
  configure
  cmake --build "$KORVINEX_BUILD" -j "$JOBS" --target gen_data record_bench >/dev/null
  "$KORVINEX_BUILD/bench/record_bench" --data_dir="$KORVINEX_BENCH_DATA" "$@"
}

run_script() {
  name=$1
  shift
  configure
  cmake --build "$KORVINEX_BUILD" -j "$JOBS" >/dev/null
  sh "$here/$name.sh" "$@"
}

run_named() {
  name=$1
  shift
  case $name in
    record) run_record "$@" ;;
    *[!a-z0-9_-]* | '' | run)
      echo "bench/run.sh: no benchmark named '$name'" >&2
      exit 2
      ;;
    *)
      if [ ! -f "$here/$name.sh" ]; then
        echo "bench/run.sh: no benchmark named '$name' (bench/$name.sh)" >&2
        exit 2
      fi
      run_script "$name" "$@"
      ;;
  esac
}

if [ "${1:-}" = --big ]; then
  shift
  KORVINEX_BENCH_BIG=1
  export KORVINEX_BENCH_BIG
  [ $# -gt 0 ] || set -- sort select
  for name in "$@"; do
    echo "== $name"
    run_named "$name"
  done
elif [ $# -gt 0 ]; then
  run_named "$@"
else
  run_named record
  for script in "$here"/*.sh; do
    name=$(basename "$script" .sh)
    [ "$name" = run ] && continue
    echo
    echo "== $name"
    run_named "$name"
  done
fi
