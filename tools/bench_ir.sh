#!/usr/bin/env bash
# Instruction count (callgrind Ir) of ONE iteration of each benchmark of
# tests/orlath_bench whose name matches a regex: the figure the benchmark
# costs, the same on every run of the same binary and inputs.
#   tools/bench_ir.sh BUILD_DIR REGEX
# e.g. tools/bench_ir.sh build 'BM_ListingJob/10000'
# Needs valgrind; LOCPATH as the tests set it (./test.sh makes .locales).
set -euo pipefail
build=$1; regex=$2
bench=$build/tests/orlath_bench
export LOCPATH=${LOCPATH:-$(cd "$(dirname "$0")/.." && pwd)/.locales}
for name in $("$bench" --benchmark_list_tests --benchmark_filter="$regex"); do
  fn=${name%%/*}
  out=$(mktemp /tmp/bench_ir.XXXXXX)
  # Only the benchmark function is counted, not the set-up of the program.
  LD_BIND_NOW=1 valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*${fn}*" \
    "$bench" --benchmark_filter="^${name}\$" --benchmark_min_time=0.0000001 >/dev/null 2>&1 || true
  ir=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/{gsub(",","",$1); print $1}')
  printf '%-60s %s\n' "$name" "$ir"
  rm -f "$out"
done
