#!/usr/bin/env bash
# The soak run: random key sessions, pastes, cut-off escape sequences and
# resizes typed into bound readers built with AddressSanitizer and
# UndefinedBehaviorSanitizer, six side by side, for SECONDS seconds. Reports
# every session that crashes, has a sanitizer report, gets stuck or does not
# quit within a second of its quit keys, and writes each one out for
# `reader_soak --replay FILE`. Not part of the tests.
#
#   scripts/soak.sh SECONDS [reader_soak options...]
#   JOBS=3 scripts/soak.sh 600       # fewer sessions side by side (at most 6)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/soak.sh SECONDS [reader_soak options...]" >&2
  exit 2
fi
seconds=$1
shift
scripts/ensure-packages.sh --with-soak
# The same sanitizer build as the test command's.
scripts/configure.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DREADER_SANITIZE=ON \
  -DREADER_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j "${BUILD_JOBS:-8}" --target reader_soak
exec build-sanitize/tools/soak/reader_soak --seconds "$seconds" --jobs "${JOBS:-6}" \
  --out build-sanitize/soak "$@"
