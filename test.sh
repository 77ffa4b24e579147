#!/usr/bin/env bash
# Installs what the build needs, then builds twice: an optimised build from
# a profile of the example jobs (g++, tools/pgo_build.sh: the libraries, the
# command-line host, the benchmarks, a C host and the checks of the
# libraries' exports), and one with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) that runs the test program and builds
# the fuzz targets, which are then fuzzed for five minutes in all.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ ninja-build pkg-config libgtest-dev libfreetype-dev
          libfontconfig-dev fontconfig fonts-ipafont-gothic fonts-ipafont-mincho ccache
          locales clang-14 libclang-rt-14-dev libbenchmark-dev
          ghostscript epstool librecad-data python3 python3-ezdxf zlib1g-dev poppler-utils poppler-data
          cups printer-driver-cups-pdf libcups2-dev libicu-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
# The example jobs of run-sample.sh only need the packages.
[ "${1:-}" = "--install-only" ] && exit 0

# A locale whose decimal point is ',' for the tests that prove number reading
# ignores the process locale; built into the build tree, the system is left
# as it is.
if [ ! -d .locales/de_DE.UTF-8 ]; then
  mkdir -p .locales
  localedef -i de_DE -f UTF-8 .locales/de_DE.UTF-8 >/dev/null 2>&1 || true
fi
export LOCPATH="$PWD/.locales"

jobs=$(nproc)
run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
}

# The product as it ships: built from the profile of its example jobs.
tools/pgo_build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLATH_TEST_PROGRAM=OFF
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
# One clang tree for the sanitizer tests and the fuzz targets: the engine is
# compiled once for both. libstdc++'s std::regex recurses once per character
# and the page-file checks of the tests match long lines, which needs more
# than the default stack under the sanitizers' larger frames.
ulimit -S -s 65536 || true
CC=clang-14 CXX=clang++-14 \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_build build-san -DCMAKE_BUILD_TYPE=Debug -DORLATH_SANITIZE=ON -DORLATH_FUZZ=ON
# A fixed budget of five minutes split over the targets.
tests/fuzz/run_all.sh build-san --budget 300
