#!/usr/bin/env bash
# Builds the product as ./test.sh builds it, into the same folder build/
# (tools/pgo_build.sh: optimised from a profile of these example jobs; a
# build/ that either command made serves the other, and the profile is
# taken anew only when the sources changed), and runs the example jobs of
# examples/ -- the name list, the address pieces and the listing -- through
# the command-line host to EPS: page files, output-name lists and logs go
# to out/sample/<job>/, the EPS files to out/sample/<job>/eps/, and the
# first page of each job is rendered to out/sample/<job>.png with
# Ghostscript, for a look. Then the job driver imposes four address pieces
# on one sheet with crop marks (examples/address/impose, through
# libulvane.so and its small host ulvane-run), rendered to
# out/sample/impose.png.
set -euo pipefail
cd "$(dirname "$0")"
./test.sh --install-only
echo "== building the product as ./test.sh does (tools/pgo_build.sh, into build/)"
tools/pgo_build.sh --targets "orlath-run ulvane-run" build \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLATH_TEST_PROGRAM=OFF
rm -rf out/sample
mkdir -p out/sample

# Ghostscript sets the converter's Japanese CID fonts in the installed IPA
# faces: Mincho for Ryumin-Light, Gothic for GothicBBB-Medium.
cat > out/sample/cidfmap <<'MAP'
/Ryumin-Light << /FileType /TrueType /Path (/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf) /SubfontID 0 /CSI [(Japan1) 6] >> ;
/GothicBBB-Medium << /FileType /TrueType /Path (/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf) /SubfontID 0 /CSI [(Japan1) 6] >> ;
MAP

# png EPS NAME: the EPS rendered to out/sample/NAME.png.
png() {
  gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r150 \
     -sCIDFMAP="$PWD/out/sample/cidfmap" -sOutputFile="out/sample/$2.png" "$1"
}

# run JOB DEFINITION DATA: the job to EPS, its first page to PNG. The
# example's own folder is the table folder (its fonts.tbl) and the jidori
# folder (its jidori settings) of --folders.
run() {
  local job=$1 def=$2 data=$3 dir=out/sample/$1
  echo "== $job"
  build/orlath-run --out "$dir" --eps "$dir/eps" --folders ",,,$PWD/examples/$job/,,$PWD/examples/$job/" "$def" "$data"
  local first
  first=$(head -n 1 "$dir/eps/pages.lst" | tr -d '\r')
  png "$dir/eps/$first.eps" "$job"
  echo "first page: out/sample/$job.png"
}

# The imposition job: its folder (pattern file and crop marks in pattern/,
# the definition, its font table and the job data) is copied to the job's
# home out/sample/impose/, where the driver writes the page files, EPS.TXT
# and the sheet PageUp.utf (UTF/); the host runs the job there to EPS.
impose() {
  local dir=out/sample/impose
  echo "== impose"
  cp -r examples/address/impose "$dir"
  mkdir -p "$dir/UTF"
  (cd "$dir" && ../../../build/ulvane-run --eps sheet.eps "$PWD" job.txt)
  png "$dir/sheet.eps" impose
  echo "sheet: out/sample/impose.png"
}

run namelist examples/namelist/namelist.def examples/namelist/names.csv
run address examples/address/address.def examples/address/addresses.csv
if [ -f examples/listing/listing.def ]; then
  mkdir -p out/sample/listing
  python3 examples/listing/make_data.py 10000 > out/sample/listing/listing.csv
  run listing examples/listing/listing.def out/sample/listing/listing.csv
else
  echo "== listing: examples/listing/listing.def is not there; skipped"
fi
impose
