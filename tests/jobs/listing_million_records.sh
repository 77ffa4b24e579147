#!/usr/bin/env bash
# The listing example at the size its README promises ("any number of
# records"): 1,000,000 records of make_data.py through orlath-run, every
# record on a page. Run by CTest in the optimised build only: under the
# sanitizers the run would take most of the time CI has.
#   listing_million_records.sh ORLATH_RUN SOURCE_DIR
set -euo pipefail
run=${1:?orlath-run}
src=${2:?source folder}
records=1000000
pages=$(( (records + 23) / 24 ))   # 3 x 8 boxes a page

work=$(mktemp -d "${TMPDIR:-/tmp}/listing-million-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$src/examples/listing/make_data.py" "$records" > "$work/listing.csv"
"$run" --out "$work/out" --folders ",,,$src/examples/listing/,,$src/examples/listing/" \
  "$src/examples/listing/listing.def" "$work/listing.csv" > "$work/host.txt"

fail() { echo "listing of $records records: $*"; cat "$work/host.txt"; exit 1; }
grep -qx "result: 0" "$work/host.txt" || fail "the run did not return 0"
[ ! -e "$work/out/ERR_u.LOG" ] || fail "error log: $(head -c 300 "$work/out/ERR_u.LOG" | iconv -f CP932 -t UTF-8)"
found=$(find "$work/out" -name 'L*.utf' | wc -l)
[ "$found" -eq "$pages" ] || fail "$found page files, not $pages"
[ -f "$work/out/L$pages.utf" ] || fail "no last page L$pages.utf"

# The record number stands alone at the top left of each box (x 12.5, 75.5
# or 138.5): every number from 1 to 1,000,000 once over all pages.
grep -rhE --include='L*.utf' '^T (12\.5|75\.5|138\.5),[0-9.]+ [0-9]+'$'\r''?$' "$work/out" |
  tr -d '\r' |
  awk -v n="$records" '
    { k = $3 + 0; if (k < 1 || k > n || seen[k]++) bad++; count++ }
    END {
      if (count != n || bad) { printf "%d record numbers on the pages, %d out of place\n", count, bad; exit 1 }
    }' || fail "not every record is on a page"
echo "listing of $records records: $pages pages, every record on a page"
