#!/usr/bin/env bash
# The three example jobs -- the name list, the address pieces and the
# listing of 10,000 records of make_data.py -- through orlath-run --eps,
# every output file compared byte for byte with a stored manifest of
# sha256 sums: page files, EPS files, the output-name lists and the logs
# (the logs with their time stamps masked, the only thing in the outputs
# that changes from run to run, and the source folder, which the pitch log
# names with the font table it opens; nothing else holds a path, a user
# name, a date or a process id). Other job tests compare whole files for a few
# pages; over the 450 files of these jobs a manifest is the practical form.
# A change that moves a byte of any page names the files that differ.
#
#   examples_byte_identical.sh ORLATH_RUN SOURCE_DIR [--write]
#
# --write writes the manifest anew from this build's outputs (after a
# change of the pages that is meant; say which pages and why).
# The page files depend on the IPA fonts that ./test.sh installs.
set -euo pipefail
run=${1:?orlath-run}
src=$(cd "${2:?source folder}" && pwd)
write=${3:-}
manifest=$src/tests/data/jobs/examples_byte_identical.sha256

work=$(mktemp -d "${TMPDIR:-/tmp}/examples-identical-XXXXXX")
trap 'rm -rf "$work"' EXIT

job() {  # job NAME DEFINITION DATA
  local name=$1 def=$2 data=$3 out=$work/out/$1
  if ! "$run" --out "$out" --eps "$out/eps" --folders ",,,$src/examples/$name/,,$src/examples/$name/" \
      "$src/examples/$name/$def" "$data" > "$work/$name.host.txt"; then
    echo "$name: orlath-run failed"; cat "$work/$name.host.txt"; exit 1
  fi
}
python3 "$src/examples/listing/make_data.py" 10000 > "$work/listing.csv"
job namelist namelist.def "$src/examples/namelist/names.csv"
job address address.def "$src/examples/address/addresses.csv"
job listing listing.def "$work/listing.csv"

# The source folder as a pattern of sed -E.
src_re=$(printf '%s' "$src" | sed -E 's/[][#.*^$+?(){}|\\]/\\&/g')

# One line a file, "SHA256  JOB/PATH", sorted by path.
(
  cd "$work/out"
  find . -type f | sed 's#^\./##' | LC_ALL=C sort | while IFS= read -r f; do
    case $f in
      *.log|*.LOG)
        sum=$(LC_ALL=C sed -E -e 's#[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}#TIME#g' \
                             -e "s#$src_re#SRC#g" "$f" | sha256sum) ;;
      *) sum=$(sha256sum < "$f") ;;
    esac
    echo "${sum%% *}  $f"
  done
) > "$work/actual.sha256"

if [ "$write" = --write ]; then
  cp "$work/actual.sha256" "$manifest"
  echo "wrote $manifest: $(wc -l < "$manifest") files"
  exit 0
fi

# Files whose sums differ, files missing, files that are new.
report=$(LC_ALL=C join -j 2 -a 1 -a 2 -e MISSING -o 0,1.1,2.1 "$manifest" "$work/actual.sha256" |
  awk '$2 == "MISSING" { print "new file:  " $1; next }
       $3 == "MISSING" { print "missing:   " $1; next }
       $2 != $3        { print "differs:   " $1 }')
if [ -n "$report" ]; then
  echo "example outputs not byte-identical to $manifest:"
  echo "$report"
  echo "$(echo "$report" | wc -l) of $(wc -l < "$manifest") files"
  exit 1
fi
echo "examples: $(wc -l < "$manifest") output files byte-identical"
