# Sourced by the report benchmarks (bench/report.sh, bench/labels.sh,
# bench/fields.sh) after common.sh: an option-4 or option-5 job of KORVINE6
# on a data file, driven by a key script, from the hand-off file KORVINEX
# leaves to the end of the job.
# Needs `scratch`, the benchmark's scratch folder.

# KORVINE6 as KORVINEX chains it, and a stand-in KORVINEX where the main
# menu would show again.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/korvinex"
chmod +x "$scratch/bin/korvinex"

# The hand-off line of the job: option 4 on MAIL.TXT without a selection,
# unless the benchmark sets job_line before it calls report_job (option 5
# names its output file there).
if [ -z "${job_line:-}" ]; then
  job_line='"4","MAIL.TXT","",0,0,7,0,"","","",0,"","","","","","","","",0,"",0,0,0,0,0,0,0,"","","","","",0,"","","","","",""'
fi

# report_job DIR FILE KEYS [LOG]: the job on FILE (linked as MAIL.TXT) in
# folder DIR with the key script KEYS; the printer is DIR/PRINTER.TXT. With
# LOG, KORVINE6 runs under /usr/bin/time and LOG gets its peak memory in KB.
report_job() {
  dir=$1
  file=$2
  keys=$3
  log=${4:-}
  mkdir -p "$dir"
  ln -sf "$file" "$dir/MAIL.TXT"
  printf '%s\r\n' "$job_line" >"$dir/ZXYXUESX.\$\$\$"
  set -- env KORVINEX_CONSOLE=script KORVINEX_HOME="$scratch/bin" KORVINEX_PRINTER="$dir/PRINTER.TXT"
  if [ -n "$log" ]; then set -- "$@" /usr/bin/time -o "$log" -f %M; fi
  (cd "$dir" && "$@" "$bin/korvine6" <"$keys" >/dev/null)
  if ls "$dir" | grep -q '\$\$\$$'; then
    echo "$(basename "$0"): work files left in $dir" >&2
    exit 1
  fi
}

# megabytes LOG: the peak memory a report_job LOG holds, in MB.
megabytes() { echo "$(cat "$1") / 1024" | bc -l; }
