#!/usr/bin/env bash
# Builds the engine and runs the sample job of examples/ through the
# command-line host; the page files go to out/sample/.
set -euo pipefail
cd "$(dirname "$0")"
./test.sh >/dev/null 2>&1 || { echo "build or tests failed: run ./test.sh" >&2; exit 1; }
if [ ! -x build/orlath-run ]; then
  echo "the command-line host is not built yet; liborlath.so is in build/" >&2
  exit 0
fi
mkdir -p out/sample
build/orlath-run examples/sample/job.ini out/sample
