#!/bin/sh
# bench/qvlayout.sh (run by bench/run.sh qvlayout): qvlayout -a 3 on a labels
# file of 1,000,000 labels (name, street and city of a mailing list's record
# and a line between, as a labels run writes them), against an awk program that lays
# the same labels out the same way (paste-like, columns cut and filled to
# the width); the outputs must be the same bytes, the target at most 1.5
# times awk's time. Then qvlayout's peak memory on 10,000 and 1,000,000
# labels: flat in the file's size. QVLAYOUT_LABELS and QVLAYOUT_SMALL_LABELS
# change the sizes.
set -eu
. "$(dirname "$0")/lib/common.sh"

labels=${QVLAYOUT_LABELS:-1000000}
small=${QVLAYOUT_SMALL_LABELS:-10000}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvinex-qvlayout-bench.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT

# The labels file of COUNT labels, kept between runs: the name, the street
# and the city ("Raleigh, NC 27646") of each record, a line between labels.
labels_file() {
  file=$KORVINEX_BENCH_DATA/address-labels-$1.txt
  if [ ! -f "$file" ]; then
    awk -F, '{ gsub(/"/, ""); printf "%s\r\n%s\r\n%s,%s\r\n\r\n", $1, $2, $3, $4 }' \
      "$(data_file "$1")" >"$file.part"
    mv "$file.part" "$file"
  fi
  echo "$file"
}

# The same layout in awk: 3 labels of 4 lines a row, 30 characters a column.
layout_awk() {
  LC_ALL=C awk -v A=3 -v W=30 -v L=4 '
    function row(   r, c, k, line, count, t) {
      count = int((n + L - 1) / L)
      for (r = 0; r < L; r++) {
        line = ""
        for (c = 0; c < count; c++) {
          k = c * L + r
          t = k < n ? substr(label[k], 1, W) : ""
          line = line (c + 1 < count ? sprintf("%-" W "s", t) : t)
        }
        sub(/ +$/, "", line)
        printf "%s\r\n", line
      }
      n = 0
    }
    { sub(/\r$/, ""); label[n++] = $0; if (n == A * L) row() }
    END { if (n > 0) row() }' "$1" >"$2"
}

file=$(labels_file "$labels")
cd "$scratch"
export KORVINEX_CHARSET=cp437
start=$(now)
"$bin/qvlayout" -a 3 -w 30 -l 4 "$file" "$scratch/sheet.txt"
ours=$(echo "$(now) - $start" | bc)

start=$(now)
layout_awk "$file" "$scratch/awk.txt"
theirs=$(echo "$(now) - $start" | bc)
if ! cmp -s "$scratch/sheet.txt" "$scratch/awk.txt"; then
  echo "qvlayout.sh: the sheet differs from awk's" >&2
  exit 1
fi
rm -f "$scratch/sheet.txt" "$scratch/awk.txt"

echo "qvlayout -a 3 -w 30 -l 4, $labels labels"
printf '  qvlayout               %8.3f s\n' "$ours"
printf '  awk layout             %8.3f s\n' "$theirs"
printf '  ratio                  %8.2f (target at most 1.5)\n' "$(echo "$ours / $theirs" | bc -l)"

for count in "$small" "$labels"; do
  /usr/bin/time -o "$scratch/time.txt" -f "%M" \
    "$bin/qvlayout" -a 3 -w 30 -l 4 "$(labels_file "$count")" "$scratch/sheet.txt"
  rm -f "$scratch/sheet.txt"
  printf '  peak memory, %8s labels %6.1f MB\n' "$count" "$(echo "$(cat "$scratch/time.txt") / 1024" | bc -l)"
done
