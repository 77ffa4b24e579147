#!/usr/bin/env bash
# The product built from a profile of its own example jobs (g++'s
# profile-guided optimisation): the build folder is configured with
# ORLATH_PGO=GENERATE and the hosts built counting, the three example jobs
# (the name list, the address pieces, the listing of 10,000 records, as
# run-sample.sh runs them) and the imposition job run with them into a
# scratch folder, then the folder is configured with ORLATH_PGO=USE and
# everything built again from those counts. Both builds are optimised
# whole at their link (CMakeLists.txt turns link-time optimisation on with
# ORLATH_PGO). The output is the same byte for byte; a job takes about a
# fifth less time.
#   tools/pgo_build.sh BUILD_DIR [CMAKE_ARGS...]
# e.g. tools/pgo_build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The profile is kept in BUILD_DIR/pgo-profile, taken anew on every call.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=$(nproc)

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

cmake -S "$src" -B "$build" -G Ninja "$@" -DORLATH_PGO=USE
cmake --build "$build" -j "$jobs"
