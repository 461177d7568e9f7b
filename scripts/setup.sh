#!/bin/sh
# Installs what the build and the tests need on a fresh Debian machine:
# setup.sh [GROUP]..., each group what one kind of target needs (all of
# them without a group).  Quiet when everything is there already; else one
# line a group as it installs it.
#   build     the host build, its tests and the DOS programs
#   png       show-screen-dump, which draws pictures with libpng
#   dosbox    running the DOS programs in DOSBox, on FAT disk images too
#   dosboxx   running them in DOSBox-X, under node (scripts/dosboxx/)
#   firmware  running them on QEMU's and Bochs's own firmware
#   fonts     the console and CJK fonts of the pictures and their tests
#   dist      packing and unpacking the release zip
set -eu
missing=""
need() { # command-or-file package
    case " $missing " in *" $2 "*) return ;; esac # named once, however many of its files are missing
    case "$1" in
        /*) [ -e "$1" ] || missing="$missing $2" ;;
        *) command -v "$1" >/dev/null 2>&1 || missing="$missing $2" ;;
    esac
}
need_group() {
    case "$1" in
        build)
            need cmake cmake
            need g++ g++
            need make make
            need ld binutils
            need /usr/include/gtest/gtest.h libgtest-dev
            need /usr/lib/x86_64-linux-gnu/libgtest.a libgtest-dev
            need nasm nasm
            need /usr/lib/python3/dist-packages/unicorn/__init__.py python3-unicorn ;;
        png)
            need /usr/include/png.h libpng-dev ;;
        dosbox)
            need dosbox dosbox
            need /usr/sbin/mkfs.fat dosfstools # the small FAT disks of the tests
            need mcopy mtools ;;
        dosboxx)
            need node nodejs
            need npm npm ;;
        firmware)
            need qemu-system-i386 qemu-system-x86
            need bochs bochs
            need /usr/share/bochs/BIOS-bochs-latest bochsbios
            need /usr/share/vgabios/vgabios.bin vgabios
            need /usr/lib/x86_64-linux-gnu/bochs/plugins/libbx_term_gui.so bochs-term ;;
        fonts)
            need /usr/share/consolefonts/default8x16.psf.gz console-data
            need /usr/share/unifont/unifont.hex unifont ;;
        dist)
            need zip zip
            need unzip unzip ;;
        *)
            echo "setup: no group '$1' (build, png, dosbox, dosboxx, firmware, fonts, dist)" >&2
            exit 64 ;;
    esac
}
# What a group is for, in its line as it installs.
purpose() {
    case "$1" in
        build) echo "the host build and the DOS programs" ;;
        png) echo "show-screen-dump" ;;
        dosbox) echo "DOSBox" ;;
        dosboxx) echo "DOSBox-X's runner" ;;
        firmware) echo "QEMU and Bochs" ;;
        fonts) echo "the pictures' fonts" ;;
        dist) echo "the release zip" ;;
    esac
}

[ $# = 0 ] && set -- build png dosbox dosboxx firmware fonts dist
# Each group's missing packages, "group:package,package" a word.
todo=""
for group in "$@"; do
    missing=""
    need_group "$group"
    [ -n "$missing" ] && todo="$todo $group:$(echo $missing | tr ' ' ',')"
done
[ -z "$todo" ] && exit 0
if [ "$(id -u)" != 0 ]; then
    echo "setup: missing packages:$(echo "$todo" | sed 's/[a-z]*://g' | tr ',' ' ') (install them, or run as root)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: reading the package lists"
apt-get update -qq >/dev/null || exit 1
for item in $todo; do
    group=${item%%:*}
    packages=$(echo "${item#*:}" | tr ',' ' ')
    echo "setup: installing $packages, for $(purpose "$group")"
    apt-get install -y -qq $packages >/dev/null || exit 1
done
