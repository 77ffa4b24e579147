#!/usr/bin/env bash
# Installs what the build needs, then builds and runs the tests twice:
# a plain build and one with AddressSanitizer and UndefinedBehaviorSanitizer;
# then builds the fuzz targets with clang and fuzzes them for five minutes
# in all.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ ninja-build pkg-config libgtest-dev libfreetype-dev
          libfontconfig-dev fontconfig fonts-ipafont-gothic fonts-ipafont-mincho ccache
          locales clang-14 libclang-rt-14-dev libbenchmark-dev
          ghostscript epstool librecad-data python3-ezdxf zlib1g-dev poppler-utils poppler-data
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
# The sample job only needs the packages.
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

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DORLATH_SANITIZE=ON

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORLATH_FUZZ=ON -DORLATH_TESTS=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_targets
# A fixed budget of five minutes split over the targets.
tests/fuzz/run_all.sh build-fuzz --budget 300
