#!/usr/bin/env bash
# Configures one build folder of the scripts (Ninja when present), with every
# compiler warning an error; the arguments after the folder go to cmake. A
# folder configured before is left as it is, unless it was configured
# without that setting.
#
#   scripts/configure.sh FOLDER [CMAKE-ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:?usage: scripts/configure.sh FOLDER [CMAKE-ARGUMENTS...]}
shift
if [ ! -f "$folder/CMakeCache.txt" ]; then
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  cmake -S . -B "$folder" "${generator[@]}" -DREADER_WERROR=ON "$@"
elif ! grep -qx 'READER_WERROR:BOOL=ON' "$folder/CMakeCache.txt"; then
  cmake -S . -B "$folder" -DREADER_WERROR=ON
fi
