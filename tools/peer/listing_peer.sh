#!/usr/bin/env bash
# The peer of the listing job: the same listing (examples/listing, 3 x 8
# framed record boxes an A4 page) from the same CSV, set by upLaTeX and
# turned into PostScript by dvips (tools/peer/listing.tex says how each
# field is placed). Installs texlive-lang-japanese where upLaTeX or dvips
# is missing (root and apt-get needed then).
#
#   listing_peer.sh [--no-check] CSV OUTDIR
#
# Writes OUTDIR/listing.ps (and listing.dvi, listing.log), then checks that
# it holds every record: ceil(N/24) pages for N records, and the record
# numbers of the first, a middle and the last page in their text
# (Ghostscript's text output). --no-check leaves the check out (the
# benchmark times the job alone and checks once apart).
#   listing_peer.sh --check CSV OUTDIR   only the check, of a run made before
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run=1 check=1
case ${1:-} in
  --no-check) check=0; shift ;;
  --check) run=0; shift ;;
esac
csv=$(realpath "${1:?CSV}")
out=${2:?OUTDIR}

need_tex() {
  command -v uplatex > /dev/null && command -v dvips > /dev/null &&
    kpsewhich ujarticle.cls graphicx.sty fix-cm.sty > /dev/null 2>&1
}
if [ $run = 1 ] && ! need_tex; then
  echo "listing_peer: installing texlive-lang-japanese (upLaTeX, dvips)" >&2
  apt-get install -y --no-install-recommends texlive-lang-japanese > /dev/null ||
    { apt-get update > /dev/null && apt-get install -y --no-install-recommends texlive-lang-japanese > /dev/null; }
  need_tex || { echo "listing_peer: upLaTeX or dvips still missing" >&2; exit 2; }
fi

if [ $run = 1 ]; then
  mkdir -p "$out"
  cd "$out"
  ln -sf "$csv" records.csv
  if ! uplatex -interaction=batchmode -halt-on-error "$here/listing.tex" > /dev/null; then
    echo "listing_peer: upLaTeX failed, see $out/listing.log" >&2; exit 1
  fi
  dvips -q -o listing.ps listing.dvi
  cd - > /dev/null
fi
[ $check = 1 ] || exit 0

fail() { echo "listing_peer: $*" >&2; exit 1; }
records=$(grep -c . "$csv")
pages=$(( (records + 23) / 24 ))
found=$(sed -n 's/^%%Pages: \([0-9]*\)$/\1/p' "$out/listing.ps" | head -1)
[ "$found" = "$pages" ] || fail "$found pages for $records records, not $pages"
# The record numbers (the first field, as many digits as make_data.py
# pads them to) of a page: 24 on every page but the last.
width=$(head -1 "$csv" | cut -d, -f1 | tr -d '\n' | wc -c)
for p in 1 $(( (pages + 1) / 2 )) $pages; do
  first=$(( (p - 1) * 24 + 1 )); last=$(( p * 24 < records ? p * 24 : records ))
  want=$(seq -f "%0${width}g" $first $last | tr '\n' ' ')
  got=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -dFirstPage=$p -dLastPage=$p \
          -sOutputFile=- "$out/listing.ps" 2> /dev/null |
        grep -oE "(^|[^0-9])[0-9]{$width}([^0-9]|$)" | grep -oE "[0-9]{$width}" |
        grep -Ff <(seq -f "%0${width}g" $first $last) | sort -u | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "page $p: record numbers [$got], not [$want]"
done
echo "listing_peer: $records records on $pages pages"
