#!/usr/bin/env bash
# The short fuzzing pass of the test command: each fuzz target for a fixed
# number of runs from its seeds, with a fixed random seed. Prints executions
# and findings per target; exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh --with-fuzzing
exec fuzz/run_fuzzers.sh smoke
