#!/usr/bin/env bash
# Builds what the guide needs and opens it: the binder, the bare reader and
# the reader with manuscripts/guide.md bound in. The tests, benchmarks and tools
# are left for scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
scripts/build.sh bound_guide
exec build/guide "$@"
