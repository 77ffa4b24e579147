#!/usr/bin/env bash
# Runs every fuzz target of a build made with ORLATH_FUZZ=ON:
#   tests/fuzz/run_all.sh BUILD_DIR [SECONDS | --budget TOTAL] [TARGET...]
# With --budget, TOTAL seconds are split evenly over the targets (at least
# 5 s each), so the whole run keeps its length as targets are added.
# First the inputs of past findings are replayed, then each target fuzzes a
# copy of its seed corpus for SECONDS (20 by default). Any crash, sanitizer
# report, leak, out-of-memory or input slower than 5 s fails the run; the
# input that did it is kept in BUILD_DIR/fuzz-findings/<target>/.
# Extra libFuzzer flags can be given in FUZZ_FLAGS (e.g. "-jobs=3 -workers=3").
#
# regressions/<target>/ holds inputs of fixed findings: each must pass.
# regressions/open/<target>/ holds inputs of findings whose reader is not
# fixed yet, named by kind ("timeout-...", "oom-...", "crash-..."): they are
# replayed and reported. While a target has an open timeout (or
# out-of-memory), a finding of that kind in its fuzz run is reported as the
# open finding instead of failing the run. Crashes, sanitizer reports, leaks
# and failed checks always fail.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd); shift
budget=""
if [ "${1:-}" = "--budget" ]; then
  budget=${2:?total seconds}; shift 2
  seconds=0
else
  seconds=${1:-20}; [ $# -gt 0 ] && shift
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$here"/targets/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
if [ -n "$budget" ]; then
  seconds=$(( budget / ${#targets[@]} ))
  [ "$seconds" -lt 5 ] && seconds=5
  echo "fuzz: ${#targets[@]} targets, ${seconds} s each"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks of system libraries, not of the engine (see the file).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../lsan.supp}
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

  openKinds=" "
  if [ -d "$here/regressions/open/$name" ]; then
    for input in "$here/regressions/open/$name"/*; do
      [ -e "$input" ] || continue
      case "$(basename "$input")" in
        timeout-*) openKinds+="timeout " ;;
        oom-*) openKinds+="oom " ;;
        slow-unit-*) openKinds+="slow " ;;
      esac
      if "$bin" "${common[@]}" "$input" >"$out/open.txt" 2>&1; then
        ms=$(grep -o 'in [0-9]* ms' "$out/open.txt" | grep -o '[0-9]*' | head -n 1)
        if [ "${ms:-0}" -gt 2500 ]; then
          echo "fuzz: $name: OPEN FINDING $(basename "$input") still takes ${ms} ms (reader not fixed yet)"
        else
          echo "fuzz: $name: open finding $(basename "$input") no longer reproduces: move it to regressions/$name/"
        fi
      else
        echo "fuzz: $name: OPEN FINDING $(basename "$input") still reproduces (reader not fixed yet)"
      fi
    done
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
  reports=$(cat "$log" "$out"/fuzz-*.log 2>/dev/null |
            grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|check failed:')
  artifacts=$(ls "$out" | grep -E '^(crash|leak|timeout|oom|slow-unit)-')
  # Every finding of the run is of a kind that is open for this target.
  onlyOpen=1
  [ -n "$artifacts" ] || onlyOpen=0
  for a in $artifacts; do
    case "$openKinds" in *" ${a%%-*} "*) ;; *) onlyOpen=0 ;; esac
  done
  while read -r r; do
    [ -n "$r" ] || continue
    case "$r" in
      *"ERROR: libFuzzer: timeout"*) case "$openKinds" in *" timeout "*) continue ;; esac ;;
      *"ERROR: libFuzzer: out-of-memory"*) case "$openKinds" in *" oom "*) continue ;; esac ;;
    esac
    onlyOpen=0
  done <<<"$reports"
  if [ $rc -ne 0 ] || [ -n "$reports" ] || [ -n "$artifacts" ]; then
    if [ $onlyOpen -eq 1 ]; then
      echo "fuzz: $name: OPEN FINDING again after $execs runs ($(echo $artifacts | sed 's/-[^ ]*//g'); reader not fixed yet); input in $out"
      continue
    fi
    echo "fuzz: $name: FAILED after $execs runs (exit $rc); input and log in $out"
    # The report and the engine's frames, without the fuzzer's own.
    cat "$log" "$out"/fuzz-*.log 2>/dev/null | grep -E -A 40 'ERROR|runtime error|check failed' |
      grep -vE ' in (fuzzer::|std::|__|_start|main )|libc\.so' | cut -c1-200 | head -n 50
    failed+=("$name")
  else
    echo "fuzz: $name: $execs runs without a finding"
  fi
done

passed=$(( ${#targets[@]} - ${#failed[@]} ))
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  echo "fuzz: $passed passed, ${#failed[@]} failed"
  exit 1
fi
echo "fuzz: $passed passed, 0 failed"
