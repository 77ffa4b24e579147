#!/usr/bin/env bash
# Builds the engine and runs the sample job of examples/ through the
# command-line host; page files, the output-name list and the logs go to
# out/sample/.
set -euo pipefail
cd "$(dirname "$0")"
./test.sh >/dev/null 2>&1 || { echo "build or tests failed: run ./test.sh" >&2; exit 1; }
rm -rf out/sample
mkdir -p out/sample
build/orlath-run --out out/sample examples/sample/sample.def examples/sample/names.csv
