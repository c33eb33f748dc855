#!/bin/sh
# bench/select.sh (run by bench/run.sh select): option 2 on a 1,000,000-record
# mailing list, the records whose numeric last field is greater than 500,
# from the hand-off file KORVINEX leaves to the finished output file, against
#   awk -F, '$NF + 0 > 500' (the + 0: the last field ends in CR)
# on the same file. SELECT_RECORDS changes the size.
set -eu

: "${KORVINEX_BUILD:?run through bench/run.sh}"
bin=$KORVINEX_BUILD/bin
records=${SELECT_RECORDS:-1000000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-select-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT

file=$KORVINEX_BENCH_DATA/mail-$records.txt
[ -f "$file" ] || "$GEN_DATA" "$records" "$file"
longest=$(awk '{ n = length($0); if (substr($0, n) == "\r") n--; if (n > m) m = n } END { print m + 0 }' "$file")
now() { date +%s.%N; }

# The real modules, and a stand-in KORVINEX where the main menu would show.
mkdir -p "$scratch/bin" "$scratch/job"
for p in korvine1 korvine3; do
  printf '#!/bin/sh\nexec "%s"\n' "$bin/$p" >"$scratch/bin/$p"
  chmod +x "$scratch/bin/$p"
done
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/korvinex"
chmod +x "$scratch/bin/korvinex"

# Line 1 of the hand-off file as KORVINEX writes it for this job.
ln -sf "$file" "$scratch/job/MAIL.TXT"
printf '"2","MAIL.TXT","",%s,%s,7,7,"","F","I",7,"N","","GT","","","OUT.TXT","","N",0,"",0,3,500,0,0,0,0,"","S","","C:","",0,"","","","","",""\r\n' \
  "$records" "$longest" >"$scratch/job/ZXYXUESX.\$\$\$"

start=$(now)
(cd "$scratch/job" && KORVINEX_CONSOLE=script KORVINEX_HOME="$scratch/bin" "$scratch/bin/korvine1" </dev/null >/dev/null)
ours=$(echo "$(now) - $start" | bc)
if [ ! -s "$scratch/job/OUT.TXT" ] || ls "$scratch/job" | grep -q '\$\$\$$'; then
  echo "select.sh: the job did not finish cleanly" >&2
  exit 1
fi

start=$(now)
awk -F, '$NF + 0 > 500' "$file" >"$scratch/awk.txt"
theirs=$(echo "$(now) - $start" | bc)

if ! cmp -s "$scratch/job/OUT.TXT" "$scratch/awk.txt"; then
  echo "select.sh: the selection differs from awk's" >&2
  exit 1
fi
echo "option 2, $records records, numeric last field GT 500 ($(grep -c '' "$scratch/awk.txt") selected)"
printf '  KORVINE1 to output file  %8.3f s\n' "$ours"
printf "  awk -F, '\$NF + 0 > 500'  %8.3f s\n" "$theirs"
printf '  ratio                    %8.2f (target at most 2.0)\n' "$(echo "$ours / $theirs" | bc -l)"
