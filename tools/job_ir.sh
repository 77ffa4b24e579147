#!/usr/bin/env bash
# Instructions (callgrind Ir) of each of orlath-run's busy threads on the
# listing job (page files and their EPS, as tools/bench_vs_peer.sh runs it):
# the layout thread (the process's own) and the converter thread. The same
# figure on every run of the same build and data, where wall times on a
# shared machine drift; what a change of the code or of the build's flags
# does to the work of each thread. The thread that only waits for a signal
# is left out.
#   tools/job_ir.sh [--build DIR] [--records N] [--keep DIR]
# --build: the build folder with orlath-run (build); --records: records of
# examples/listing/make_data.py (2000; callgrind runs some 50 times slower);
# --keep: a folder to keep callgrind's files in (cg.PID-NN, one a thread),
# to be read with callgrind_annotate.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build records=2000 keep=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --records) records=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ -x "$build/orlath-run" ] || { echo "no $build/orlath-run" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "job_ir: valgrind is needed" >&2; exit 2; }
example=$src/examples/listing
work=$(mktemp -d "${TMPDIR:-/tmp}/job-ir-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$example/make_data.py" "$records" > "$work/listing.csv"
valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/cg.%p" \
  "$build/orlath-run" --out "$work/out" --eps "$work/out/eps" \
  --folders ",,,,,$example/" "$example/listing.def" "$work/listing.csv" > "$work/run.txt" 2>&1 ||
  { echo "orlath-run failed:"; cat "$work/run.txt"; exit 1; }
# One file a thread, numbered in the order the threads began: 01 the
# layout, then the signal watcher and the converter.
for f in "$work"/cg.*-[0-9][0-9]; do
  ir=$(awk '/^totals:/{print $2}' "$f")
  (( ir < 1000000 )) && continue
  case $f in *-01) who=layout ;; *) who=converter ;; esac
  awk -v who="$who" -v ir="$ir" -v n="$records" -v b="$build" \
    'BEGIN { printf "%-9s %6.1f M instructions (%s records, %s)\n", who, ir / 1e6, n, b }'
done
if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/cg.* "$keep"/; fi
