#!/usr/bin/env bash
# The reader beside less: builds what it needs in build/ (or $BUILD_DIR),
# makes three texts, the guide, a whole public-domain book that one reader
# holds (Ruth, one of the books the fragment trainer holds back; a longer
# book is cut where the text block is full) and the largest manuscript a
# reader holds (16,800 lines of the guide's words), and prints for each the
# side-by-side table of bench/compare/reader_compare (medians over RUNS runs,
# 11 unless set).
#
#   scripts/bench-compare.sh            # all three texts
#   RUNS=21 scripts/bench-compare.sh    # more runs
#   WIDTH=132 scripts/bench-compare.sh  # a wider terminal (the screen stands centred)
#   BOOK=/path/to/book.txt scripts/bench-compare.sh
#   BUILD_DIR=build-x JOBS=4 scripts/bench-compare.sh   # another build folder, fewer jobs
#   READERS_FROM=../old/build scripts/bench-compare.sh  # the guide and binder of
#                                        # another build (an older reader) on this comparison
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
runs=${RUNS:-11}
width=${WIDTH:-80}
book=${BOOK:-$root/corpus/kjv_Ruth.txt}

scripts/ensure-packages.sh
if ! command -v less >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq less
  else
    echo "less is missing: sudo apt-get install -y less" >&2
    exit 1
  fi
fi

scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target reader binder bound_guide reader_compare \
  maximal_source >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
readers=${READERS_FROM:-$build}
binder="$readers/bin/binder"

# The plain text less is given: what the reader writes to a pipe in a UTF-8
# locale, every line as its page shows it, in UTF-8 with LF line ends.
plain_text() {
  LC_ALL=C.UTF-8 "$1" >"$2"
}

# A book's source: one section, its lines kept as they are, and cut at the
# first line that the text block no longer holds; prints "cut" if it was.
book_source() {
  {
    printf '@title %s\n@section %s\n' "$2" "$2"
    sed -e 's/^@/@@/' -e 's/{/{{/g' "$1"
  } >"$3"
  local first_over
  first_over=$( ("$binder" --check "$3" 2>&1 || true) |
    sed -n 's/^.*:\([0-9]*\):[0-9]*: text too long.*/\1/p')
  if [ -n "$first_over" ]; then
    head -n $((first_over - 1)) "$3" >"$3.cut"
    mv "$3.cut" "$3"
    echo cut
  fi
}

plain_text "$readers/guide" "$work/guide.txt"
name=$(basename "$book" .txt)
cut=$(book_source "$book" "$name" "$work/book.src")
"$binder" "$work/book.src" -o "$work/book"
plain_text "$work/book" "$work/book.txt"
how_much="the whole book"
[ -z "$cut" ] || how_much="as much as one reader holds"
"$build/bench/maximal_source" "$work/guide.txt" >"$work/maximal.src"
"$binder" "$work/maximal.src" -o "$work/maximal" 2>/dev/null
plain_text "$work/maximal" "$work/maximal.txt"

compare="$build/bench/compare/reader_compare"
echo "reader_compare, $runs runs of each program, $width x 25, TERM=xterm-256color, $(date -u +%F)"
echo
"$compare" --reader "$readers/guide" --text "$work/guide.txt" --menu --runs "$runs" --columns "$width" \
  --label "The guide ($(wc -l <"$work/guide.txt") lines)"
"$compare" --reader "$work/book" --text "$work/book.txt" --runs "$runs" --columns "$width" \
  --label "$name, $how_much ($(wc -l <"$work/book.txt") lines)"
"$compare" --reader "$work/maximal" --text "$work/maximal.txt" --runs "$runs" --columns "$width" \
  --label "The largest manuscript, of the guide's words ($(wc -l <"$work/maximal.txt") lines)"
