#!/usr/bin/env bash
# Builds the engine and runs the sample job of examples/ through the
# command-line host; page files, the output-name list and the logs go to
# out/sample/.
set -euo pipefail
cd "$(dirname "$0")"
./test.sh --install-only
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orlath-run
rm -rf out/sample
mkdir -p out/sample
# The sixth folder holds the jidori settings that the definition names.
build/orlath-run --out out/sample --folders ",,,,,$PWD/examples/sample/" \
    examples/sample/sample.def examples/sample/names.csv
