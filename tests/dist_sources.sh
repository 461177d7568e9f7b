#!/bin/sh
# The release's sources (SOURCE\VIDPROBE\SOURCES.ZIP) are enough to make the
# release again: unpacked alone, away from this checkout and its git, their
# `make dist`, given the release's address (they carry its date), makes the
# same zip byte for byte: the programs, the manual, the script reference,
# the samples and the sources themselves.  dist_sources.sh [ZIP]: the
# release ($VIDPROBE_DOS_DIR/../dist/VIDPROBE.ZIP unless given).
zip="${1:-$VIDPROBE_DOS_DIR/../dist/VIDPROBE.ZIP}"
. "$(dirname "$0")/cli_harness.sh"

# (-^: a name's control characters, a tab, kept.)
if ! unzip -q "$zip" -d "$tmp/release" || ! unzip -q -^ "$tmp/release/SOURCE/VIDPROBE/SOURCES.ZIP" -d "$tmp/unpacked"; then
    fail "cannot unpack $zip and the sources in it"
    finish; exit
fi
lsm_field() { sed -n "s/^$1: *\(.*\)$(printf '\r')\$/\1/p" "$tmp/release/APPINFO/VIDPROBE.LSM"; }
tree="$tmp/unpacked/vidprobe"

# A make of its own, not part of the make that runs this test.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$tree" dist DIST_SITE="$(lsm_field Primary-site)" >"$tmp/make.log" 2>&1
made=$?
check "make dist in the unpacked sources (status $made)" [ "$made" = 0 ]
[ "$made" = 0 ] || tail -n 20 "$tmp/make.log"
check "it makes the release again, byte for byte" cmp -s "$zip" "$tree/build/dist/VIDPROBE.ZIP"
if [ "$made" = 0 ] && ! cmp -s "$zip" "$tree/build/dist/VIDPROBE.ZIP"; then
    unzip -q "$tree/build/dist/VIDPROBE.ZIP" -d "$tmp/again"
    (cd "$tmp/release" && find . -type f) | while read -r f; do
        cmp -s "$tmp/release/$f" "$tmp/again/$f" || echo "  $f differs"
    done
fi
finish
