#!/usr/bin/env bash
# When a listing job's pages and EPS files appear: which of orlath-run's two
# threads ends the job, and how long its fixed parts take. Each page file
# and each EPS file keeps the time it was last written; per run it prints
# the wall time, the first page, the last page (the layout's end), the last
# EPS (the converter's end) and what follows it to the process's end, the
# median time from one page (EPS) to the next, and how far the converter is
# behind the layout at a quarter, half and three quarters of the pages. A
# converter behind by more and more pages is the slower thread; one behind
# by a few milliseconds keeps up, and the layout ends the job.
#   tools/page_timeline.sh [--build DIR] [--records N] [--runs R] [--cpus A,B] [--work DIR]
# --build: the build folder with orlath-run (build); --records: records of
# examples/listing/make_data.py (100000); --runs: jobs (5); --cpus: the two
# CPUs (2,3); --work: the folder the jobs write into (a new one in $TMPDIR).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build records=100000 runs=5 cpus=2,3 work=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --records) records=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ -x "$build/orlath-run" ] || { echo "no $build/orlath-run" >&2; exit 2; }
example=$src/examples/listing
if [ -n "$work" ]; then
  mkdir -p "$work"
  work=$(mktemp -d "$work/page-timeline-XXXXXX")
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/page-timeline-XXXXXX")
fi
trap 'rm -rf "$work"' EXIT
python3 "$example/make_data.py" "$records" > "$work/listing.csv"

for r in $(seq "$runs"); do
  rm -rf "$work/out"
  start=$EPOCHREALTIME
  taskset -c "$cpus" "$build/orlath-run" --out "$work/out" --eps "$work/out/eps" \
    --folders ",,,,,$example/" "$example/listing.def" "$work/listing.csv" > "$work/run.txt" 2>&1 ||
    { echo "orlath-run failed:"; cat "$work/run.txt"; exit 1; }
  end=$EPOCHREALTIME
  python3 - "$work/out" "$start" "$end" <<'EOF'
import os, statistics, sys
out, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
eps = os.path.join(out, "eps")
# The pages in the order the layout placed them.
placed = sorted((os.stat(os.path.join(out, f)).st_mtime_ns, f[:-4]) for f in os.listdir(out) if f.endswith(".utf"))
names = [n for _, n in placed]
page = [t / 1e9 for t, _ in placed]
conv = [os.stat(os.path.join(eps, n + ".eps")).st_mtime_ns / 1e9 for n in names]
ms = lambda t: (t - start) * 1000
step = lambda ts: statistics.median(b - a for a, b in zip(ts, ts[1:])) * 1000
lag = lambda i: (conv[i] - page[i]) * 1000
n = len(names)
print(f"wall {(end - start) * 1000:.1f} ms, {n} pages: first page {ms(page[0]):.1f}, last page "
      f"{ms(page[-1]):.1f}, last EPS {ms(conv[-1]):.1f}, then {(end - conv[-1]) * 1000:.1f} to the end; "
      f"a page every {step(page):.3f} ms, an EPS every {step(conv):.3f} ms; converter behind by "
      f"{lag(n // 4):.1f} / {lag(n // 2):.1f} / {lag(3 * n // 4):.1f} / {lag(n - 1):.1f} ms")
EOF
done
