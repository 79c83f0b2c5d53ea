#!/usr/bin/env bash
# Builds the three fuzz targets in build-fuzz/ with clang and runs them side
# by side, each from its seed corpus in fuzz/corpus/<target>/, then prints the
# executions and the findings of each. Exits non-zero when any target finds
# something (a crash, a sanitizer report, a hang, a leak) or cannot run.
#
#   fuzz/run_fuzzers.sh smoke      a fixed number of runs, fresh corpus, fixed seed
#   fuzz/run_fuzzers.sh SECONDS    that long each; the corpus grows in
#                                  build-fuzz/corpus/ from one run to the next
#
# Findings are written to build-fuzz/findings/<target>/; run a target on one
# to see it again:  build-fuzz/fuzz/<target>_fuzzer FILE
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:?usage: fuzz/run_fuzzers.sh smoke | SECONDS}
if [ "$mode" != smoke ] && ! [[ "$mode" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run_fuzzers.sh smoke | SECONDS" >&2
  exit 2
fi

build=build-fuzz
CC=clang CXX=clang++ scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DREADER_FUZZ=ON -DREADER_BUILD_TESTS=OFF -DREADER_BUILD_BENCHMARKS=OFF >/dev/null
targets=(binder_source image reader_keys)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzzer}"

# Per target: longest input, and the limit past which one input counts as a
# hang. Source text and images may be as large as the format allows.
declare -A max_len=([binder_source]=131072 [image]=104035 [reader_keys]=4096)
declare -A smoke_runs=([binder_source]=4000 [image]=400 [reader_keys]=4000)

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_target() {
  local target=$1 corpus findings
  findings="$build/findings/$target"
  mkdir -p "$findings"
  local options=(-max_len="${max_len[$target]}" -timeout=30 -rss_limit_mb=4096
                 -print_final_stats=1 -artifact_prefix="$findings/")
  if [ "$mode" = smoke ]; then
    corpus="$work/corpus-$target"
    options+=(-runs="${smoke_runs[$target]}" -seed=1)
  else
    corpus="$build/corpus/$target"
    options+=(-max_total_time="$mode")
  fi
  mkdir -p "$corpus"
  # New inputs go to the first folder, so the seeds in the repository stay as
  # they are.
  "$build/fuzz/${target}_fuzzer" "${options[@]}" "$corpus" "fuzz/corpus/$target" \
    >"$work/$target.log" 2>&1
}

started=$(date +%s)
declare -A pids
for target in "${targets[@]}"; do
  run_target "$target" &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  log="$work/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$build/findings/$target" -type f \
            \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' -o -name 'oom-*' \) \
            -newermt "@$started" | wc -l)
  printf '%-14s %10s executions  %d findings  (exit %d)\n' "$target" "${runs:-?}" "$found" "$status"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    echo "---- $target: the end of its log ----"
    tail -60 "$log"
  fi
done
exit "$failed"
