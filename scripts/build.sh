#!/usr/bin/env bash
# Configures and builds the project in build/ (Ninja when present), with
# every compiler warning an error: every target, or only the targets named on
# the command line and what they need.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
