#!/usr/bin/env bash
# Two builds of the product side by side: the listing job (page files and
# their EPS, as tools/bench_vs_peer.sh runs it) by each build's orlath-run,
# alternated run by run on two CPUs, each pair in the other order, so that
# a change of the machine's speed falls on both alike. Prints the median,
# quartiles and least of each build's wall time in milliseconds;
# instruction counts are tools/bench_ir.sh's, this is what a change does to
# the clock.
#   tools/bench_ab.sh BUILD_A BUILD_B [--records N] [--rounds R] [--cpus A,B]
# --records: records of examples/listing/make_data.py (10000); --rounds:
# runs of each build (21); --cpus: the two CPUs every run is pinned to (2,3).
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
a=$(cd "$1" && pwd) b=$(cd "$2" && pwd); shift 2
records=10000 rounds=21 cpus=2,3
while [ $# -gt 0 ]; do
  case $1 in
    --records) records=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
for build in "$a" "$b"; do [ -x "$build/orlath-run" ] || { echo "no $build/orlath-run" >&2; exit 2; }; done
example=$src/examples/listing
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-ab-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$example/make_data.py" "$records" > "$work/listing.csv"

# run BUILD KEY: one job, its wall time in microseconds appended to KEY's list.
run() {
  rm -rf "$work/out"
  local start=$EPOCHREALTIME
  taskset -c "$cpus" "$1/orlath-run" --out "$work/out" --eps "$work/out/eps" \
    --folders ",,,,,$example/" "$example/listing.def" "$work/listing.csv" > "$work/last.txt" 2>&1 ||
    { echo "$1/orlath-run failed:"; cat "$work/last.txt"; exit 1; }
  local end=$EPOCHREALTIME
  echo $(( ${end/./} - ${start/./} )) >> "$work/$2.txt"
}
# Each round in the other order (A B, B A, ...): the second run of a pair
# on this machine is often the quicker, whichever build it is.
for r in $(seq "$rounds"); do
  if (( r % 2 )); then
    run "$a" A
    run "$b" B
  else
    run "$b" B
    run "$a" A
  fi
done
for key in A B; do
  build=$a; [ $key = B ] && build=$b
  sort -n "$work/$key.txt" | awk -v name="$key $build" '{ v[NR] = $1 }
    END { printf "%s: median %.1f ms, quartiles %.1f-%.1f, least %.1f (%d runs)\n", name,
          v[int((NR + 1) / 2)] / 1000, v[int((NR + 3) / 4)] / 1000, v[int((3 * NR + 1) / 4)] / 1000, v[1] / 1000, NR }'
done
echo "($records records, two CPUs: $cpus; $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg))"
