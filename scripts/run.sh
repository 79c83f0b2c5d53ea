#!/usr/bin/env bash
# Builds everything and opens the guide: the reader with manuscripts/guide bound in.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
scripts/build.sh
exec build/guide "$@"
