#!/bin/sh
# Lays out a root folder of Debian's libraries for one ARM architecture, for the cross builds
# (their --sysroot) and for running them under qemu-user (its QEMU_LD_PREFIX).
#
# Usage: tools/arm_sysroot.sh [--fixed-point-mpg123] <armel|armhf|arm64> <folder> <package>...
#
# The packages and all they depend on are downloaded for that architecture and unpacked into the
# folder with dpkg-deb, without being installed on this machine. Installing them beside the amd64
# packages through multiarch would tie every library shared by both to one version in both: a
# security update published for amd64 before the ARM build of it would then stop the machine's own
# updates. The folder is laid anew only when the list of packages changes.
#
# --fixed-point-mpg123 (for armel, which stands for a processor without a floating-point unit):
# Debian builds its ARM libmpg123 with the floating-point decoder, every sample of which is a call
# into libgcc there. The library of the folder is replaced by one built from Debian's own source
# package of the same version, fetched through apt's source mechanism from the archives this machine
# is configured with, and cross-built with mpg123's fixed-point ARM decoder (arm_nofpu): the same
# interface, the same soname, whole numbers only.
set -eu
fixed_mpg123=no
if [ "${1:-}" = --fixed-point-mpg123 ]; then
    fixed_mpg123=yes
    shift
fi
arch=$1
root=$2
shift 2

stamp="$root/.packages"
wanted="$arch fixed-point-mpg123=$fixed_mpg123 $*"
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

# Fetches Debian's source of the libmpg123 unpacked above (its debs are in $work/debs), cross-builds
# the library with the fixed-point decoder and puts it in place of Debian's.
build_fixed_point_mpg123() {
    deb=$(ls "$work"/debs/libmpg123-0_*.deb)
    # The source package's version: the binary's own, unless a rebuild gave it a suffix ("Source:
    # mpg123 (1.31.2-1)").
    version=$(dpkg-deb -f "$deb" Source | sed -n 's/.*(\(.*\))/\1/p')
    [ -n "$version" ] || version=$(dpkg-deb -f "$deb" Version)
    echo "Building mpg123 $version for fixed point (arm_nofpu) from Debian's source"

    # A private apt configuration with the source lines of the archives that carry this version,
    # so that the machine's own configuration and package lists stay as they are. apt checks what
    # it downloads against the archives' signed indexes, with the machine's trusted keys.
    apt_dir="$work/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache"
    # madison's lines: "libmpg123-0 | <version> | <archive> <suite>/<component> <arch> Packages";
    # a binary rebuilt without a new source has "+b<n>" after the source's version.
    apt-cache madison libmpg123-0 | awk -F'|' -v version="$version" '
        { gsub(/ /, "", $2) }
        $2 == version || index($2, version "+b") == 1 {
            split($3, at, " ")
            split(at[2], suite, "/")
            print "deb-src", at[1], suite[1], suite[2]
        }' | sort -u >"$apt_dir/archives"
    if [ ! -s "$apt_dir/archives" ]; then
        echo "No archive configured on this machine carries libmpg123-0 $version" >&2
        exit 1
    fi
    private_apt() {
        list=$1
        shift
        apt-get -q -o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
            -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
            -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= "$@"
    }
    private_apt "$apt_dir/archives" update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log"; exit 1; }
    # Every archive that lists the version is tried in turn: a mirror may lack one of its files.
    source="$work/source"
    fetched=no
    while read -r line; do
        echo "$line" >"$apt_dir/one"
        rm -rf "$source"
        mkdir -p "$source"
        # apt downloads as its own unprivileged user where it can write.
        if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
            chown _apt "$source"
        fi
        if (cd "$source" && private_apt "$apt_dir/one" source "mpg123=$version") >"$apt_dir/source.log" 2>&1; then
            fetched=yes
            break
        fi
    done <"$apt_dir/archives"
    if [ "$fetched" != yes ]; then
        cat "$apt_dir/source.log"
        exit 1
    fi

    # Debian's own configuration (debian/rules) but for the decoder, and only the library built.
    tree=$(find "$source" -mindepth 1 -maxdepth 1 -type d -name 'mpg123-*')
    triple=$(dpkg-architecture -a "$arch" -q DEB_HOST_MULTIARCH 2>/dev/null)
    flags=$(DEB_HOST_ARCH="$arch" dpkg-buildflags --get CFLAGS 2>/dev/null)
    (
        cd "$tree"
        ./configure --host="$triple" --prefix=/usr --libdir="/usr/lib/$triple" \
            --with-cpu=arm_nofpu --enable-static=no --enable-shared --enable-lfs-alias \
            --with-audio=dummy --enable-modules=no --enable-network=no CFLAGS="$flags" &&
            make -j "${JOBS:-2}" src/libmpg123/libmpg123.la
    ) >"$work/mpg123-build.log" 2>&1 || { tail -40 "$work/mpg123-build.log"; exit 1; }

    # The built library takes the place of Debian's file of the same name, soname and interface.
    built=$(find "$tree/src/libmpg123/.libs" -name 'libmpg123.so.0.*' -type f)
    target="$root/usr/lib/$triple/$(basename "$built")"
    if [ ! -f "$target" ]; then
        echo "Debian's armel libmpg123 is not $target: the versions differ" >&2
        exit 1
    fi
    exports() { "$triple-nm" -D --defined-only "$1" | awk '{print $NF}' | sort; }
    exports "$built" >"$work/built-exports"
    missing=$(exports "$target" | comm -23 - "$work/built-exports")
    if [ -n "$missing" ]; then
        echo "The fixed-point libmpg123 lacks functions of Debian's: $missing" >&2
        exit 1
    fi
    install -m 644 "$built" "$target"
}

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

if [ "$fixed_mpg123" = yes ]; then
    build_fixed_point_mpg123
fi

rm -rf "$work"
echo "$wanted" >"$stamp"
