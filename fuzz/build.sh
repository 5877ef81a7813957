#!/bin/sh
# Builds the two libFuzzer targets with clang and AddressSanitizer:
#   fuzz/build.sh [BUILD_DIR]     (default: build; the targets go to BUILD_DIR/fuzz/)
# fuzz_csv     the CSV writer of the exports: what it writes reads back the same
# fuzz_search  the text search of the selection column against a reference matcher
# The code under test is compiled here with the sanitizer and coverage; the
# rest of the program comes from BUILD_DIR/libbrenquil_core.a (built first by
# the ordinary build), so the default build is not touched.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
CXX_FUZZ=${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++ || true)}
if [ -z "$CXX_FUZZ" ]; then
    echo "fuzz/build.sh: clang++ is needed (Debian package clang-14)" >&2
    exit 2
fi
CORE="$BUILD/libbrenquil_core.a"
if [ ! -f "$CORE" ]; then
    echo "fuzz/build.sh: build the program first ($CORE is missing)" >&2
    exit 2
fi
OUT="$BUILD/fuzz"
mkdir -p "$OUT"
FLAGS="-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address -Isrc $(pkg-config --cflags Qt6Core Qt6Sql)"
LIBS="$CORE $(pkg-config --libs Qt6Widgets Qt6Sql Qt6Charts Qt6Svg sqlite3)"

# shellcheck disable=SC2086
"$CXX_FUZZ" $FLAGS fuzz/fuzz_csv.cpp src/export/csv.cpp src/export/csv_writer.cpp -o "$OUT/fuzz_csv" $LIBS
# shellcheck disable=SC2086
"$CXX_FUZZ" $FLAGS fuzz/fuzz_search.cpp src/selection/statements.cpp src/db/schema.cpp -o "$OUT/fuzz_search" $LIBS
echo "built $OUT/fuzz_csv and $OUT/fuzz_search"
