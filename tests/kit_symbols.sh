#!/bin/sh
# The library kit's archive defines no global name that a program of its
# own might want: every defined global symbol of lib/libvidscreen.a is
#   - a name that the kit's headers declare,
#   - a name in a namespace ending in _internal (the library's internals),
#   - a name the kit's start-up object (lib/crt0.o) calls,
#   - one of the four routines that GCC requires of a freestanding
#     program (memcpy, memmove, memset, memcmp), or a name reserved to the
#     C++ implementation (beginning with "__").
# The kit is $VIDPROBE_DOS_DIR/sdk (make dos-sdk), build/dos/sdk by default.
sdk="${VIDPROBE_DOS_DIR:-build/dos}/sdk"
lib="$sdk/lib/libvidscreen.a"
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
if [ ! -f "$lib" ] || [ ! -f "$sdk/lib/crt0.o" ] || [ ! -d "$sdk/include" ]; then
    echo "FAIL: no library kit in $sdk (make dos-sdk first)"
    exit 1
fi

# Each defined global symbol, demangled without its parameters.
nm --defined-only -g "$lib" | awk 'NF == 3 { print $3 }' | sort -u | c++filt -p >"$tmp/defined" || exit 1
nm -u "$sdk/lib/crt0.o" | awk '{ print $NF }' >"$tmp/started"
# The headers' text without comments, one identifier a line.
find "$sdk/include" -name '*.h' -exec sed -e 's|//.*$||' -e 's|/\*.*\*/||g' {} + |
    tr -c 'A-Za-z0-9_' '\n' | sort -u >"$tmp/declared"

failures=0
checked=0
while read -r symbol; do
    checked=$((checked + 1))
    # The outermost name: a namespace, a class or the name itself.
    outer=$(printf '%s\n' "$symbol" | sed -e 's|<.*||' -e 's|::.*||')
    case "$symbol" in
        *_internal::*) continue ;;
        __*) continue ;;
        memcpy | memmove | memset | memcmp) continue ;;
    esac
    grep -qxF "$symbol" "$tmp/started" && continue
    grep -qxF "$outer" "$tmp/declared" && continue
    failures=$((failures + 1))
    echo "FAIL: $lib defines $symbol, which no header of the kit declares"
done <"$tmp/defined"

# The documented routines are among them, so the list was read at all.
for name in scr_write scr_frame_single vid_save_region console_put_char format_to bios_video chinese_system_present; do
    if ! grep -qxF "$name" "$tmp/defined"; then
        failures=$((failures + 1))
        echo "FAIL: $lib does not define $name"
    fi
done
echo "$checked symbols, $failures failures"
[ "$failures" = 0 ]
