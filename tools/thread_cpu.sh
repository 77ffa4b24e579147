#!/usr/bin/env bash
# Where a listing job's two cores go: the CPU time of each thread of
# orlath-run (the layout thread, the converter thread) against the job's
# wall time, read from /proc every 20 ms while the job runs on two CPUs.
# The first thread listed is the process's own, the layout; a thread that is
# busy nearly all the wall time is the job's critical path. The last reading
# is up to 20 ms before the job ends.
#   tools/thread_cpu.sh [--build DIR] [--records N] [--cpus A,B]
# --build: the build folder with orlath-run (build); --records: records of
# examples/listing/make_data.py (100000); --cpus: the two CPUs (2,3).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build records=100000 cpus=2,3
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --records) records=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
  esac
done
example=$src/examples/listing
work=$(mktemp -d "${TMPDIR:-/tmp}/thread-cpu-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$example/make_data.py" "$records" > "$work/listing.csv"
tick=$(getconf CLK_TCK)

start=$EPOCHREALTIME
taskset -c "$cpus" "$build/orlath-run" --out "$work/out" --eps "$work/out/eps" \
  --folders ",,,,,$example/" "$example/listing.def" "$work/listing.csv" > "$work/run.txt" 2>&1 &
pid=$!
declare -A cpu
while kill -0 "$pid" 2> /dev/null; do
  for task in /proc/"$pid"/task/*; do
    # utime and stime are the 14th and 15th fields; the name before them
    # is in parentheses and may hold spaces.
    stat=$(cat "$task/stat" 2> /dev/null) || continue
    read -r -a f <<< "${stat##*) }"
    cpu[${task##*/}]="${f[11]} ${f[12]}"
  done
  sleep 0.02
done
wait "$pid" || { echo "orlath-run failed:"; cat "$work/run.txt"; exit 1; }
end=$EPOCHREALTIME
wall_ms=$(( (${end/./} - ${start/./}) / 1000 ))
echo "wall $wall_ms ms ($records records, CPUs $cpus)"
for tid in $(printf '%s\n' "${!cpu[@]}" | sort -n); do
  read -r user sys <<< "${cpu[$tid]}"
  (( user + sys == 0 )) && continue
  total_ms=$(( (user + sys) * 1000 / tick ))
  printf 'thread %s: user %d ms, system %d ms, %d %% of the wall time\n' "$tid" \
    $(( user * 1000 / tick )) $(( sys * 1000 / tick )) $(( total_ms * 100 / wall_ms ))
done
