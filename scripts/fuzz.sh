#!/usr/bin/env bash
# The long fuzzing run: each of the three fuzz targets for SECONDS seconds
# (all three at once), its corpus kept in build-fuzz/corpus/ and growing from
# one run to the next. Prints executions and findings per target; exits
# non-zero on any finding.
#
#   scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
scripts/ensure-packages.sh --with-fuzzing
exec fuzz/run_fuzzers.sh "$seconds"
