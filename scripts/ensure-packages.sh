#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libvterm-dev
          libcmark-gfm-dev libcmark-gfm-extensions-dev libgumbo-dev libutf8proc-dev
          clang-format groff-base man-db less util-linux strace)
# Without their recommendations: qemu-user's would register the emulator
# for foreign programs, which the tests never rely on.
cross=()
for option in "$@"; do
  case $option in
    --with-fuzzing) packages+=(clang libclang-rt-14-dev) ;;
    # The soak attaches gdb to a reader that does not quit, for its stack.
    --with-soak) packages+=(gdb) ;;
    # The arm64 and Windows stubs' cross compilers, and the emulators their
    # tests run them under.
    --with-cross) cross+=(g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64-posix wine wine64) ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=() missing_cross=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${cross[@]}"; do installed "$p" || missing_cross+=("$p"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_cross[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]} ${missing_cross[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq "${missing[@]}"
  [ ${#missing_cross[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing_cross[@]}"
else
  echo "Missing packages. Run this once, then try again:" >&2
  [ ${#missing[@]} -eq 0 ] || echo "  sudo apt-get install -y ${missing[*]}" >&2
  [ ${#missing_cross[@]} -eq 0 ] ||
    echo "  sudo apt-get install -y --no-install-recommends ${missing_cross[*]}" >&2
  exit 1
fi
