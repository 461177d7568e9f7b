#!/bin/sh
# Installs what the build and the tests need on a fresh Debian machine:
# setup.sh [GROUP]..., each group what one kind of target needs (all of
# them without a group).  Quiet when everything is there already.
#   build     the host build and the DOS programs
#   dosbox    running the DOS programs in DOSBox, on FAT disk images too
#   dosboxx   running them in DOSBox-X, under node (scripts/dosboxx/)
#   firmware  running them on QEMU's and Bochs's own firmware
#   fonts     the console and CJK fonts of the screen pictures
#   dist      packing and unpacking the release zip
set -eu
missing=""
need() { # command-or-file package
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
            need /usr/include/png.h libpng-dev
            need nasm nasm
            need /usr/lib/python3/dist-packages/unicorn/__init__.py python3-unicorn ;;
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
            echo "setup: no group '$1' (build, dosbox, dosboxx, firmware, fonts, dist)" >&2
            exit 64 ;;
    esac
}
[ $# = 0 ] && set -- build dosbox dosboxx firmware fonts dist
for group in "$@"; do need_group "$group"; done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
    echo "setup: missing packages:$missing (install them, or run as root)" >&2
    exit 1
fi
echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null && apt-get install -y -qq $missing >/dev/null
