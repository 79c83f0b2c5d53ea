#!/usr/bin/env bash
# Makes the private sysroot a cross-built reader stub links against: the
# target machine's ncurses packages (terminfo's static library, the headers
# and their pkg-config files), fetched with apt-get download and unpacked
# with dpkg-deb into FOLDER. apt reads the target's package lists into a
# state of its own inside FOLDER, so the host's package configuration (its
# architectures, its lists, what is installed) is never touched. A FOLDER
# made before is left as it is.
#
#   scripts/make-sysroot.sh linux-arm64 build/linux-arm64/sysroot
set -euo pipefail
machine=${1:?usage: scripts/make-sysroot.sh MACHINE FOLDER}
folder=${2:?usage: scripts/make-sysroot.sh MACHINE FOLDER}
case $machine in
  linux-arm64) architecture=arm64 triplet=aarch64-linux-gnu ;;
  *) echo "make-sysroot: no sysroot is known for $machine" >&2; exit 2 ;;
esac
packages=(libncurses-dev libtinfo6 libncurses6 libncursesw6)

[ -f "$folder/usr/lib/$triplet/libtinfo.a" ] && exit 0
echo "Making the $machine sysroot in $folder"
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
work=$(mktemp -d "$folder/../sysroot-apt.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/state/lists/partial" "$work/cache/archives/partial" "$work/debs"
touch "$work/status"
apt_options=(-q -o "Dir::State=$work/state" -o "Dir::State::status=$work/status"
             -o "Dir::Cache=$work/cache" -o "APT::Architecture=$architecture"
             -o "APT::Architectures::=$architecture" -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" update >"$work/update.log" 2>&1 || { cat "$work/update.log" >&2; exit 1; }
(cd "$work/debs" && apt-get "${apt_options[@]}" download "${packages[@]/%/:$architecture}")
for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$folder"; done
[ -f "$folder/usr/lib/$triplet/libtinfo.a" ] || { echo "make-sysroot: no libtinfo.a in the packages" >&2; exit 1; }
