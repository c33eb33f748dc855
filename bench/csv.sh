#!/bin/sh
# bench/csv.sh (run by bench/run.sh csv): korvinex-csv on a mailing list of
# 1,000,000 rows, the export of the data file to a sheet with its header row
# and the import of that sheet, each against Python's csv module reading and
# writing the same rows (csv.reader into csv.writer); target: within 1.5
# times. Both outputs are checked: the export byte for byte against Python's
# writer, the import against the data file it came from. Then the peak
# memory of both on 100,000 and on 1,000,000 rows, which should not grow
# with the file. CSV_RECORDS and CSV_SMALL_RECORDS change the sizes.
set -eu
. "$(dirname "$0")/lib/common.sh"

records=${CSV_RECORDS:-1000000}
small=${CSV_SMALL_RECORDS:-100000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-csv-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
tool=$bin/korvinex-csv

# prepare DIR COUNT: the mailing list of COUNT records as DIR/MAIL.DAT, with
# its prompt file.
prepare() {
  mkdir -p "$1"
  ln -sf "$(data_file "$2")" "$1/MAIL.DAT"
  printf '7,"N"\r\n"Name"\r\n"Street"\r\n"City"\r\n"Phone"\r\n"Born"\r\n"Group"\r\n"Amount"\r\n' \
    >"$1/MAIL.PMT"
}

pythonCopy() {
  python3 -c '
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as sheet, \
     open(sys.argv[2], "w", newline="", encoding="utf-8") as out:
    csv.writer(out).writerows(csv.reader(sheet))
' "$@"
}

dir=$scratch/large
prepare "$dir" "$records"
cd "$dir"
exportTime=$(best "$tool" export MAIL.DAT SHEET.csv)
importTime=$(best "$tool" import SHEET.csv BACK.DAT)
pythonTime=$(best pythonCopy SHEET.csv PYTHON.csv)
if ! cmp -s SHEET.csv PYTHON.csv; then
  echo "csv.sh: the exported sheet differs from what Python's csv module writes" >&2
  exit 1
fi
if ! cmp -s MAIL.DAT BACK.DAT || ! cmp -s MAIL.PMT BACK.PMT; then
  echo "csv.sh: the imported data file differs from the one exported" >&2
  exit 1
fi
echo "korvinex-csv on $records rows ($(wc -c <SHEET.csv) bytes of sheet)"
printf '  Python csv reader into writer %8.3f s\n' "$pythonTime"
printf '  export                        %8.3f s  ratio %.2f (target at most 1.5)\n' \
  "$exportTime" "$(echo "$exportTime / $pythonTime" | bc -l)"
printf '  import                        %8.3f s  ratio %.2f (target at most 1.5)\n' \
  "$importTime" "$(echo "$importTime / $pythonTime" | bc -l)"
rm -f SHEET.csv PYTHON.csv BACK.DAT BACK.PMT

# peak DIR COMMAND...: the peak memory of the command in MB.
peak() {
  dir=$1
  shift
  (cd "$dir" && /usr/bin/time -o "$scratch/time.log" -f %M "$@" >/dev/null)
  echo "$(cat "$scratch/time.log") / 1024" | bc -l
}
prepare "$scratch/small" "$small"
for size in small large; do
  eval "export_$size=\$(peak \"\$scratch/$size\" \"\$tool\" export MAIL.DAT SHEET.csv)"
  eval "import_$size=\$(peak \"\$scratch/$size\" \"\$tool\" import SHEET.csv BACK.DAT)"
done
count_large=$records
printf '  peak memory, export: %s rows %6.1f MB, %s rows %6.1f MB\n' \
  "$small" "$export_small" "$count_large" "$export_large"
printf '  peak memory, import: %s rows %6.1f MB, %s rows %6.1f MB\n' \
  "$small" "$import_small" "$count_large" "$import_large"
