#!/usr/bin/env bash
# Checks the sources' format, builds everything and runs every test, then
# builds again with the address and undefined-behaviour sanitizers and runs
# every test there too; last, a short fuzzing pass. A red step does not stop
# the others: the run ends with one line counting what passed and failed in
# all of them (the tests of both builds and the fuzz targets; an unformatted
# tree or a build that fails counts as one failure), and exits non-zero on any
# unformatted file, compiler warning, failure or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh --with-fuzzing --with-cross
jobs=$(nproc)
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Adds the counts of ctest's summary line in $log ("99% tests passed, 2 tests
# failed out of 964"); a run without one counts as one failure.
count_tests() {
  local summary bad total
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$summary" ]; then
    failed=$((failed + 1))
    return
  fi
  bad=$(sed -E 's/.* passed, ([0-9]+) tests? failed .*/\1/' <<<"$summary")
  total=${summary##* out of }
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

# Builds with the command given and runs the tests of the folder.
build_and_test() {
  local folder=$1
  shift
  if ! "$@"; then
    echo "== The build in $folder failed =="
    failed=$((failed + 1))
    return
  fi
  ctest --test-dir "$folder" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || true
  count_tests
}

# Adds the fuzz targets' lines in $log ("image 400 executions  0 findings
# (exit 0)"); a pass without them counts as one failure.
count_fuzz_targets() {
  local clean dirty
  clean=$(grep -cE ' executions +0 findings +\(exit 0\)$' "$log" || true)
  dirty=$(grep -E ' executions +[0-9]+ findings +\(exit [0-9]+\)$' "$log" |
    grep -cvE ' 0 findings +\(exit 0\)$' || true)
  if [ "$clean" -eq 0 ] && [ "$dirty" -eq 0 ]; then dirty=1; fi
  passed=$((passed + clean))
  failed=$((failed + dirty))
}

if ! scripts/check-format.sh; then failed=$((failed + 1)); fi

# The arm64 stub is cross-built inside build/ (cmake/ForeignStubs.cmake), and
# the terminal tests run on its books under qemu-aarch64 too.
if ! scripts/make-sysroot.sh linux-arm64 build/linux-arm64/sysroot; then failed=$((failed + 1)); fi
build_and_test build scripts/build.sh

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build_sanitized() {
  scripts/configure.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DREADER_SANITIZE=ON \
    -DREADER_BUILD_BENCHMARKS=OFF &&
    cmake --build build-sanitize -j "$jobs"
}
build_and_test build-sanitize build_sanitized

echo "== Short fuzzing pass: each fuzz target for a fixed number of runs from its seeds =="
scripts/fuzz-smoke.sh 2>&1 | tee "$log" || true
count_fuzz_targets

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
