#!/usr/bin/env bash
# The product built from a profile of its own example jobs (g++'s
# profile-guided optimisation): the build folder is configured with
# ORLATH_PGO=GENERATE and the hosts built counting, the three example jobs
# (the name list, the address pieces, the listing of 10,000 records, as
# run-sample.sh runs them) and the imposition job run with them into a
# scratch folder, then the folder is configured with ORLATH_PGO=USE and
# everything built again from those counts. Both builds are optimised
# whole at their link, as every optimised build is. The output is the same
# byte for byte; a job takes about a fifth less time.
#   tools/pgo_build.sh [--targets "T..."] BUILD_DIR [CMAKE_ARGS...]
# e.g. tools/pgo_build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# --targets: build only these targets from the profile (all by default).
# The profile is kept in BUILD_DIR/pgo-profile with the sum of what it was
# taken from (the sources, the examples, the compiler and CMAKE_ARGS): a
# later call with the same sum builds from it at once (./test.sh and
# ./run-sample.sh share build/ so), any change takes it anew.
set -euo pipefail
usage() { sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2; }
targets=()
if [ "${1:-}" = --targets ]; then
  [ $# -ge 2 ] || usage
  read -r -a targets <<< "$2"
  shift 2
fi
[ $# -ge 1 ] || usage
src=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=$(nproc)
target_args=()
for t in "${targets[@]}"; do target_args+=(--target "$t"); done

# What the profile is taken from. The build folder's own files are left out.
source_sum() {
  {
    (cd "$src" && find CMakeLists.txt src orlath vostrel ulvane platform include tools examples \
       -type f ! -name '*.pyc' -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
    "${CXX:-c++}" --version 2>/dev/null | head -n 1
    printf '%s\n' "$@"
  } | sha256sum | cut -d' ' -f1
}
sum=$(source_sum "$@")
if [ -f "$build/pgo-profile/source.sum" ] && [ "$(cat "$build/pgo-profile/source.sum")" = "$sum" ] &&
   grep -q '^ORLATH_PGO:STRING=USE$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "pgo_build: the profile in $build/pgo-profile is of these sources; built from it"
  cmake -S "$src" -B "$build" -G Ninja "$@" -DORLATH_PGO=USE
  cmake --build "$build" -j "$jobs" "${target_args[@]}"
  exit 0
fi

rm -rf "$build/pgo-profile"
cmake -S "$src" -B "$build" -G Ninja "$@" -DORLATH_PGO=GENERATE
cmake --build "$build" -j "$jobs" --target orlath-run ulvane-run

work=$(mktemp -d "${TMPDIR:-/tmp}/orlath-pgo-XXXXXX")
trap 'rm -rf "$work"' EXIT
# train JOB DEFINITION DATA: one example job to EPS, as run-sample.sh runs it.
train() {
  local ex=$src/examples/$1
  "$build/orlath-run" --out "$work/$1" --eps "$work/$1/eps" --folders ",,,$ex/,,$ex/" "$2" "$3" > "$work/$1.txt" 2>&1 ||
    { echo "pgo_build: the $1 job failed:"; cat "$work/$1.txt"; exit 1; } >&2
}
train namelist "$src/examples/namelist/namelist.def" "$src/examples/namelist/names.csv"
train address "$src/examples/address/address.def" "$src/examples/address/addresses.csv"
python3 "$src/examples/listing/make_data.py" 10000 > "$work/listing.csv"
train listing "$src/examples/listing/listing.def" "$work/listing.csv"
cp -r "$src/examples/address/impose" "$work/impose"
mkdir -p "$work/impose/UTF"
(cd "$work/impose" && "$build/ulvane-run" --eps sheet.eps "$PWD" job.txt > ../impose.txt 2>&1) ||
  { echo "pgo_build: the imposition job failed:"; cat "$work/impose.txt"; exit 1; } >&2

echo "$sum" > "$build/pgo-profile/source.sum"
cmake -S "$src" -B "$build" -G Ninja "$@" -DORLATH_PGO=USE
cmake --build "$build" -j "$jobs" "${target_args[@]}"
