#!/bin/sh
# Lays out a root folder of Debian's libraries for one ARM architecture, for the cross builds
# (their --sysroot) and for running them under qemu-user (its QEMU_LD_PREFIX).
#
# Usage: tools/arm_sysroot.sh <armel|armhf|arm64> <folder> <package>...
#
# The packages and all they depend on are downloaded for that architecture and unpacked into the
# folder with dpkg-deb, without being installed on this machine. Installing them beside the amd64
# packages through multiarch would tie every library shared by both to one version in both: a
# security update published for amd64 before the ARM build of it would then stop the machine's own
# updates. The folder is laid anew only when the list of packages changes.
set -eu
arch=$1
root=$2
shift 2

stamp="$root/.packages"
wanted="$arch $*"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
# Other apt users on the machine wait for one another on this lock.
locked() { flock /tmp/apt.lock $as_root "$@"; }

# apt downloads packages of the architectures dpkg knows, from lists fetched after it learnt them.
if ! dpkg --print-foreign-architectures | grep -qx "$arch" ||
    ! ls /var/lib/apt/lists/*_binary-"${arch}"_Packages* >/dev/null 2>&1; then
    echo "Adding the Debian architecture $arch"
    locked dpkg --add-architecture "$arch"
    locked apt-get update -q
fi

echo "Laying out the $arch libraries in $root"
rm -rf "$root"
mkdir -p "$root"
root=$(cd "$root" && pwd)
work="$root.download"
rm -rf "$work"
mkdir -p "$work/debs/partial"
: >"$work/status"
# An empty package database and this architecture alone: apt resolves every dependency as if
# nothing were installed, and downloads the lot into a folder of our own; its caches stay as
# they are.
locked apt-get -q -y --download-only --no-install-recommends \
    -o Dir::State::status="$work/status" \
    -o APT::Architecture="$arch" -o APT::Architectures="$arch" \
    -o Dir::Cache::archives="$work/debs" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    install "$@" >"$work/apt.log" || { cat "$work/apt.log"; exit 1; }
for deb in "$work"/debs/*.deb; do
    dpkg-deb -x "$deb" "$root"
done

# Absolute symbolic links (libfoo.so -> /lib/...) would leave the folder: point them inside it.
find "$root" -type l | while read -r link; do
    target=$(readlink "$link")
    case "$target" in
    /*) ln -sfnr "$root$target" "$link" ;;
    esac
done

rm -rf "$work"
echo "$wanted" >"$stamp"
