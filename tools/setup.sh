#!/bin/sh
# Installs what the build and the tests need on a fresh Debian machine.
# Quiet when everything is there already.
missing=""
need() { # command-or-file package
    case "$1" in
        /*) [ -e "$1" ] || missing="$missing $2" ;;
        *) command -v "$1" >/dev/null 2>&1 || missing="$missing $2" ;;
    esac
}
need cmake cmake
need g++ g++
need make make
need ld binutils
need /usr/include/gtest/gtest.h libgtest-dev
need /usr/lib/x86_64-linux-gnu/libgtest.a libgtest-dev
need nasm nasm
need dosbox dosbox
need qemu-system-i386 qemu-system-x86
need bochs bochs
need /usr/share/bochs/BIOS-bochs-latest bochsbios
need /usr/share/vgabios/vgabios.bin vgabios
need /usr/lib/x86_64-linux-gnu/bochs/plugins/libbx_term_gui.so bochs-term
need node nodejs # DOSBox-X's runner, tools/dosboxx/
need npm npm
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
    echo "setup: missing packages:$missing (install them, or run as root)" >&2
    exit 1
fi
echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null && apt-get install -y -qq $missing >/dev/null
