#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
