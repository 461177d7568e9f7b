#!/bin/sh
# vidprobe-sim from the command line: every code from documented options,
# and its own errors.
sim="$1"
failures=0
passes=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expect_status() {
    want=$1; shift
    timeout 20 "$sim" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
    got=$?
    if [ "$got" = "$want" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); echo "FAIL: vidprobe-sim $* -> $got, wanted $want"; cat "$tmp/err"; fi
}

expect_error() {
    want=$1; shift
    expect_status "$want" "$@"
    lines=$(wc -l <"$tmp/err")
    if [ "$lines" != 1 ] || [ -s "$tmp/out" ]; then
        failures=$((failures + 1)); echo "FAIL: vidprobe-sim $*: wanted one line on stderr and nothing on stdout"; fi
}

for args in "" "--chinese"; do
    base=0; [ -n "$args" ] && base=10
    expect_status $((base + 0)) $args --resident=0x7
    expect_status $((base + 1)) $args --adapter ega
    expect_status $((base + 2)) $args --rom vga
    expect_status $((base + 3)) $args --adapter mga
    expect_status $((base + 4)) $args --rom et4000
    expect_status $((base + 5)) $args --rom et3000
    expect_status $((base + 6)) $args
    expect_status $((base + 6)) $args --rom s3 -- nomsg
done
expect_status 2 --resident=2 --adapter mga --rom vga
expect_status 3 --resident=reversed --adapter mga
expect_status 1 --resident=wrong --adapter ega
expect_status 6 --chinese=0
expect_status 16 --chinese=0x8000 --rows 50 --row 50
expect_status 0 --help

# The screen and the redirected file.
"$sim" --row 3 >"$tmp/screen"
if grep -q 'VGA (S3) detected.' "$tmp/screen" && grep -q '╔═' "$tmp/screen"; then passes=$((passes + 1)); else
    failures=$((failures + 1)); echo "FAIL: screen lacks the banner or the result line"; fi
"$sim" --chinese --stdout "$tmp/file" -- "/?" >"$tmp/screen"
# With the Chinese system its Big5 frame shows as box characters, each glyph
# over two cells (one column wide on a terminal, then a blank).
if grep -q 'ZUNO Chinese System detected' "$tmp/file" && grep -q '^╭ ═ ═' "$tmp/screen"; then passes=$((passes + 1)); else
    failures=$((failures + 1)); echo "FAIL: redirected run"; fi

# A ROM dump file: bytes from C000:0000 on.
printf '\125\252\100' >"$tmp/rom.bin"
head -c 115 /dev/zero >>"$tmp/rom.bin"
printf 'Tseng Lab' >>"$tmp/rom.bin"
expect_status 4 --rom "$tmp/rom.bin" -- nomsg

# Its own errors.
: >"$tmp/empty.bin"
head -c 65537 /dev/zero >"$tmp/big.bin"
expect_error 66 --rom "$tmp/empty.bin"
expect_error 66 --rom "$tmp/big.bin"
expect_error 66 --rom "$tmp/missing.bin"
expect_error 64 --adapter cga
expect_error 64 --bogus
expect_error 64 --row 26
expect_error 64 --row 0
expect_error 64 --rows 30
expect_error 64 --rows 50 --adapter ega
expect_error 64 --chinese=70000
expect_error 64 --resident=maybe
expect_error 64 --row
expect_error 64 --resident="$(printf '\t5')"
expect_error 64 --resident=' 5'
expect_error 64 --resident=+5
expect_error 64 --resident=0x
expect_error 64 --chinese=-1
expect_error 73 --stdout "$tmp/no/such/dir/out.txt"
expect_error 73 --stdout /dev/full
mkdir "$tmp/romdir"
expect_error 66 --rom "$tmp/romdir"
# An endless file is read no further than its first 64 KiB and 1 byte.
expect_error 66 --rom /dev/zero

# --dump: the screen as SCRDUMP.COM saves it, 4000 bytes of cells (the
# frame's top-left corner first) and the cursor's 4 bytes (row 5 below it).
expect_status 6 --dump "$tmp/screen.bin"
if [ "$(wc -c <"$tmp/screen.bin")" = 4004 ] && [ "$(od -An -tx1 -j 0 -N 1 "$tmp/screen.bin" | tr -d ' ')" = c9 ] &&
   [ "$(od -An -tu1 -j 4000 -N 1 "$tmp/screen.bin" | tr -d ' ')" = 4 ]; then
    passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: --dump's file"; fi
expect_error 73 --dump "$tmp/no/such/dir/screen.bin"

# Its status stays VIDPROBE's when its own output fails.
"$sim" --rom et3000 >/dev/full 2>/dev/null
st=$?
if [ "$st" = 5 ]; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: /dev/full -> $st"; fi
( "$sim" --rom et3000; echo $? >"$tmp/st" ) | head -c 1 >/dev/null
if [ "$(cat "$tmp/st")" = 5 ]; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: closed pipe"; fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
