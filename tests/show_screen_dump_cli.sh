#!/bin/sh
# show-screen-dump from the command line: a dump's rows, and its own errors
# with their status and one line on stderr.
show="$1"
failures=0
passes=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expect() { # status, then the arguments
    want=$1; shift
    timeout 20 "$show" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
    got=$?
    if [ "$got" != "$want" ]; then
        failures=$((failures + 1)); echo "FAIL: show-screen-dump $* -> $got, wanted $want"; cat "$tmp/err"
    elif [ "$want" != 0 ] && { [ "$(wc -l <"$tmp/err")" != 1 ] || [ -s "$tmp/out" ]; }; then
        failures=$((failures + 1)); echo "FAIL: show-screen-dump $*: wanted one line on stderr and nothing on stdout"
    else
        passes=$((passes + 1))
    fi
}

# A screen of "Hi" in the top-left corner (attribute 07h), then the cursor.
{ printf 'H\007i\007'; head -c 3996 /dev/zero | tr '\0' ' '; printf '\000\002\006\007'; } >"$tmp/dump.bin"
expect 0 "$tmp/dump.bin"
if [ "$(head -n 1 "$tmp/out")" = Hi ] && [ "$(wc -l <"$tmp/out")" = 25 ]; then passes=$((passes + 1)); else
    failures=$((failures + 1)); echo "FAIL: the dump's 25 rows"; fi
expect 0 --help

head -c 3999 "$tmp/dump.bin" >"$tmp/short.bin"
mkdir "$tmp/folder"
expect 64
expect 64 "$tmp/dump.bin" "$tmp/dump.bin"
expect 64 --bogus "$tmp/dump.bin"
expect 66 "$tmp/missing.bin"
expect 66 "$tmp/folder"
expect 66 "$tmp/short.bin"
# An endless file is read no further than a dump's longest.
expect 0 /dev/zero

# The picture: a PNG file and nothing printed; its errors as the rest.
expect 0 --png "$tmp/screen.png" --big5 --blink=off "$tmp/dump.bin"
if [ "$(head -c 8 "$tmp/screen.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] && [ ! -s "$tmp/out" ]; then
    passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: --png writes a PNG file and prints nothing"; fi
expect 64 --blink=sometimes --png "$tmp/screen.png" "$tmp/dump.bin"
expect 64 --rows 26 --png "$tmp/screen.png" "$tmp/dump.bin"
expect 66 --font "$tmp/missing.psf" --png "$tmp/screen.png" "$tmp/dump.bin"
expect 66 --font "$tmp/dump.bin" --png "$tmp/screen.png" "$tmp/dump.bin"
expect 73 --png "$tmp/folder/none/screen.png" "$tmp/dump.bin"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
