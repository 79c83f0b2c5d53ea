#!/usr/bin/env bash
# Checks the sources' format, builds everything and runs every test, then
# builds again with the address and undefined-behaviour sanitizers and runs
# every test there too; exits non-zero on any unformatted file, compiler
# warning, failure or sanitizer report. Last, a short fuzzing pass.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh --with-fuzzing
scripts/check-format.sh
scripts/build.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
scripts/configure.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DREADER_SANITIZE=ON \
  -DREADER_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== Short fuzzing pass: each fuzz target for a fixed number of runs from its seeds =="
scripts/fuzz-smoke.sh
