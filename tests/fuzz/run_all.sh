#!/usr/bin/env bash
# Runs every fuzz target of a build made with ORLATH_FUZZ=ON:
#   tests/fuzz/run_all.sh BUILD_DIR [SECONDS] [TARGET...]
# First the inputs of past findings are replayed, then each target fuzzes a
# copy of its seed corpus for SECONDS (20 by default). Any crash, sanitizer
# report, leak, out-of-memory or input slower than 5 s fails the run; the
# input that did it is kept in BUILD_DIR/fuzz-findings/<target>/.
# Extra libFuzzer flags can be given in FUZZ_FLAGS (e.g. "-jobs=3 -workers=3").
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd); shift
seconds=${1:-20}; [ $# -gt 0 ] && shift

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$here"/targets/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
common=(-timeout=5 -rss_limit_mb=2048 -print_final_stats=1)

failed=()
for name in "${targets[@]}"; do
  bin="$build/tests/fuzz/fuzz_$name"
  if [ ! -x "$bin" ]; then echo "fuzz: $name: no binary $bin"; failed+=("$name"); continue; fi
  out="$build/fuzz-findings/$name"
  rm -rf "$out"; mkdir -p "$out/corpus"
  log="$out/log.txt"

  if [ -d "$here/regressions/$name" ] && [ -n "$(ls -A "$here/regressions/$name")" ]; then
    if ! "$bin" "${common[@]}" "$here/regressions/$name"/* >"$out/regressions.txt" 2>&1; then
      echo "fuzz: $name: a regression input fails again (see $out/regressions.txt)"
      tail -n 40 "$out/regressions.txt"
      failed+=("$name"); continue
    fi
  fi

  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$out/corpus/"
  # Parallel jobs write their logs to the current folder: run inside $out.
  # shellcheck disable=SC2086
  (cd "$out" && exec "$bin" "${common[@]}" -max_total_time="$seconds" -artifact_prefix="$out/" \
    ${FUZZ_FLAGS:-} "$out/corpus" >"$log" 2>&1)
  rc=$?
  # With -jobs the per-job logs are also copied into the main log: count
  # them only once.
  logs=("$out"/fuzz-*.log); [ -e "${logs[0]}" ] || logs=("$log")
  execs=$(grep -ho 'stat::number_of_executed_units: *[0-9]*' "${logs[@]}" | awk '{s += $2} END {print s + 0}')
  if [ $rc -ne 0 ] || cat "$log" "$out"/fuzz-*.log 2>/dev/null | grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|check failed:' \
     || ls "$out" | grep -qE '^(crash|leak|timeout|oom|slow-unit)-'; then
    echo "fuzz: $name: FAILED after $execs runs (exit $rc); input and log in $out"
    cat "$log" "$out"/fuzz-*.log 2>/dev/null | grep -E -A 30 'ERROR|runtime error|check failed' | head -n 60
    failed+=("$name")
  else
    echo "fuzz: $name: $execs runs without a finding"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets passed"
