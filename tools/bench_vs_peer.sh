#!/usr/bin/env bash
# The listing job against its peer, side by side on two cores: the product
# (orlath-run: page files and their EPS, the job as a print shop runs it)
# and upLaTeX + dvips setting the same listing from the same CSV
# (tools/peer/listing_peer.sh), alternated round by round at 10,000 and
# 100,000 records of examples/listing/make_data.py (made once), then the
# product alone at 1,000,000. Prints the medians of wall, user and system
# time and peak RSS of each, and the ratios beside their targets:
#   product / peer (wall)            <= 0.07 at 10,000 and at 100,000
#   product / cp -r of its output    <= 3.0  (the output folder copied to a
#                                     fresh folder on the same file system,
#                                     its pages still in the page cache)
#   1,000,000 / 100,000 (wall)       within 10 % of 10 (linear); also as
#                                     the median of the million's rounds, each
#                                     against a 100,000 run made just before it
#   peak RSS 100,000 / 10,000        flat (within 10 % of 1)
#
#   tools/bench_vs_peer.sh [--build DIR] [--cpus A,B] [--rounds N]
#                          [--million-rounds N] [--no-million] [--work DIR]
#
# --build: the build folder with orlath-run (build); --cpus: the two CPUs
# every run is pinned to (2,3); --rounds: rounds at each size (3);
# --million-rounds: rounds at 1,000,000 (1; 4 GB of output a round);
# --no-million leaves it out; --work: the scratch folder (a new one in
# $TMPDIR, removed at the end; on a tmpfs the million's 4 GB stay out of
# the disk's writeback, which otherwise slows its product and its copy
# alike). Figures mean something only from an optimised build on a machine
# that is otherwise quiet.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build cpus=2,3 rounds=3 mrounds=1 million=1 work=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --million-rounds) mrounds=$2; shift 2 ;;
    --no-million) million=0; shift ;;
    --work) work=$2; shift 2 ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ -x "$build/orlath-run" ] || { echo "no $build/orlath-run" >&2; exit 2; }
[ "$(echo "$cpus" | tr ',' '\n' | grep -c .)" = 2 ] || { echo "--cpus names two CPUs" >&2; exit 2; }
if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/bench-vs-peer-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
results=$work/results.txt; : > "$results"
peer=$src/tools/peer/listing_peer.sh
example=$src/examples/listing

# The timer: time(1) gives wall time in hundredths, a fifth of a copy of
# 10,000 records' output, so the runs are timed by a small program of our
# own that takes what time(1) takes (from starting the command to its end,
# the command's user and system time and its peak RSS), the wall time to
# the microsecond.
cat > "$work/timer.c" <<'C'
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
  struct timespec a, b;
  struct rusage use;
  int status = 0;
  clock_gettime(CLOCK_MONOTONIC, &a);
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  if (pid < 0 || wait4(pid, &status, 0, &use) != pid) return 126;
  clock_gettime(CLOCK_MONOTONIC, &b);
  FILE* out = fopen(argv[1], "w");
  if (!out) return 126;
  fprintf(out, "%.6f %ld.%02ld %ld.%02ld %ld\n", (b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9,
          (long)use.ru_utime.tv_sec, (long)use.ru_utime.tv_usec / 10000, (long)use.ru_stime.tv_sec,
          (long)use.ru_stime.tv_usec / 10000, use.ru_maxrss);
  fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
C
cc -O2 -o "$work/timer" "$work/timer.c" || { echo "no C compiler for the timer" >&2; exit 2; }

# measure KEY COMMAND...: one run on the two CPUs; appends
# "KEY WALL USER SYS RSS_KB" (the peak RSS of the largest process of the run).
measure() {
  local key=$1; shift
  "$work/timer" "$work/time.txt" taskset -c "$cpus" "$@" > "$work/last.txt" 2>&1 ||
    { echo "$key failed:"; cat "$work/last.txt"; exit 1; }
  echo "$key $(tail -n 1 "$work/time.txt")" >> "$results"
}
product() {  # product KEY RECORDS
  rm -rf "$work/out" "$work/copy"
  measure "$1" "$build/orlath-run" --out "$work/out" --eps "$work/out/eps" \
    --folders ",,,,,$example/" "$example/listing.def" "$work/listing$2.csv"
  local pages=$(( ($2 + 23) / 24 )) eps
  eps=$(find "$work/out/eps" -name '*.eps' | wc -l)
  [ "$eps" = "$pages" ] || { echo "product: $eps EPS files, not $pages"; exit 1; }
}
copy() {  # the product's output folder, copied to a fresh one
  measure "$1" cp -r "$work/out" "$work/copy"
  rm -rf "$work/out" "$work/copy"
}

sizes="10000 100000"
[ $million = 1 ] && sizes="$sizes 1000000"
for n in $sizes; do
  python3 "$example/make_data.py" "$n" > "$work/listing$n.csv"
done

for n in 10000 100000; do
  for r in $(seq "$rounds"); do
    echo "round $r of $n records" >&2
    product "product$n" "$n"
    copy "cp$n"
    rm -rf "$work/peer"
    measure "peer$n" "$peer" --no-check "$work/listing$n.csv" "$work/peer"
    [ "$r" = 1 ] && "$peer" --check "$work/listing$n.csv" "$work/peer" >&2
    rm -rf "$work/peer"
  done
done
if [ $million = 1 ]; then
  for r in $(seq "$mrounds"); do
    echo "round $r of 1000000 records" >&2
    # A run of 100,000 beside each run of the million: the machine's speed
    # moves by a third from one minute to the next, and the 100,000 rounds
    # above ran minutes before.
    product product100000m 100000
    rm -rf "$work/out"
    product product1000000 1000000
    copy cp1000000
  done
fi

# Medians of every key, then the ratios: of wall time, beside their targets,
# and of CPU time (user + system), which a busy machine disturbs less.
awk -v million=$million '
  { n[$1]++; w[$1, n[$1]] = $2; u[$1, n[$1]] = $3; s[$1, n[$1]] = $4; m[$1, n[$1]] = $5 }
  function median(a, key,   k, i, j, t, v) {
    k = n[key]; for (i = 1; i <= k; i++) v[i] = a[key, i]
    for (i = 2; i <= k; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
  }
  function row(key, label) {
    if (!n[key]) return
    W[key] = median(w, key); M[key] = median(m, key); C[key] = median(u, key) + median(s, key)
    printf "%-28s %9.3f %9.2f %9.2f %10.1f %6d\n", label, W[key], median(u, key), median(s, key), M[key] / 1024, n[key]
  }
  function ratio(label, a, b, target) {
    if (!(a in W) || !(b in W) || W[b] == 0) return
    printf "%-40s %8.3f   target %s\n", label, W[a] / W[b], target
  }
  # The copy of a round follows its product at once: the median of the
  # ratios of the rounds is steadier than the ratio of medians on a machine
  # whose speed changes from one minute to the next.
  function paired(label, a, b, target,   k, i, j, t, v) {
    if (!n[a] || n[a] != n[b]) return
    k = n[a]; for (i = 1; i <= k; i++) v[i] = w[a, i] / w[b, i]
    for (i = 2; i <= k; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    printf "%-40s %8.3f   target %s\n", label, k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2, target
  }
  # The rounds in their order, each with the wall time of its peer: how far the
  # speed of the machine moved while they ran.
  function each(label, a, b, p,   k, i, line) {
    if (!n[a] || n[a] != n[b] || n[a] != n[p]) return
    k = n[a]; for (i = 1; i <= k; i++) line = line sprintf(" %.2f (peer %.1f s)", w[a, i] / w[b, i], w[p, i])
    printf "%-40s%s\n", label, line
  }
  function cpu(label, a, b) {
    if (!(a in C) || !(b in C) || C[b] == 0) return
    printf "%-40s %8.3f\n", label, C[a] / C[b]
  }
  END {
    printf "%-28s %9s %9s %9s %10s %6s\n", "medians", "wall s", "user s", "sys s", "RSS MiB", "runs"
    split("10000 100000 1000000", sz, " ")
    for (i = 1; i <= 3; i++) { row("product" sz[i], "product " sz[i]); row("cp" sz[i], "cp -r of its output " sz[i]); row("peer" sz[i], "peer " sz[i]) }
    print ""
    ratio("product / peer, 10,000", "product10000", "peer10000", "<= 0.07")
    ratio("product / peer, 100,000", "product100000", "peer100000", "<= 0.07")
    ratio("product / cp -r, 10,000", "product10000", "cp10000", "<= 3.0")
    ratio("product / cp -r, 100,000", "product100000", "cp100000", "<= 3.0")
    ratio("product / cp -r, 1,000,000", "product1000000", "cp1000000", "<= 3.0")
    paired("same, median of the rounds, 10,000", "product10000", "cp10000", "<= 3.0")
    paired("same, median of the rounds, 100,000", "product100000", "cp100000", "<= 3.0")
    each("each round, 10,000", "product10000", "cp10000", "peer10000")
    each("each round, 100,000", "product100000", "cp100000", "peer100000")
    ratio("product 1,000,000 / 100,000", "product1000000", "product100000", "9.0 to 11.0 (linear)")
    paired("same, 100,000 run beside each million", "product1000000", "product100000m", "9.0 to 11.0 (linear)")
    cpu("product / peer, 10,000, user+sys", "product10000", "peer10000")
    cpu("product / peer, 100,000, user+sys", "product100000", "peer100000")
    cpu("product 1,000,000 / 100,000, user+sys", "product1000000", "product100000")
    if (M["product10000"]) printf "%-40s %8.3f   target %s\n", "product RSS 100,000 / 10,000", M["product100000"] / M["product10000"], "<= 1.10 (flat)"
    if (M["product100000"] && M["product1000000"]) printf "%-40s %8.3f   target %s\n", "product RSS 1,000,000 / 100,000", M["product1000000"] / M["product100000"], "<= 1.10 (flat)"
    if (M["peer10000"]) printf "%-40s %8.3f\n", "peer RSS 100,000 / 10,000", M["peer100000"] / M["peer10000"]
  }' "$results"
echo "(two CPUs: $cpus; $rounds rounds at 10,000 and 100,000, $( [ $million = 1 ] && echo "$mrounds at 1,000,000" || echo "no 1,000,000" ); $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg))"
