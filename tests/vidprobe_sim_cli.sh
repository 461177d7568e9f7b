#!/bin/sh
# vidprobe-sim from the command line: every code from documented options,
# and its own errors.
tool="$1"
. "$(dirname "$0")/support/cli_harness.sh"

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
"$tool" --row 3 >"$tmp/screen"
check "the screen shows the result line" grep -q 'VGA (S3) detected.' "$tmp/screen"
check "the screen shows the banner" grep -q '╔═' "$tmp/screen"
"$tool" --chinese --stdout "$tmp/file" -- "/?" >"$tmp/screen"
# With the Chinese system its Big5 frame shows as box characters, each glyph
# over two cells (one column wide on a terminal, then a blank).
check "redirected: the result line in the file" grep -q 'ZUNO Chinese System detected' "$tmp/file"
check "redirected: the double-byte frame on the screen" grep -q '^╭ ═ ═' "$tmp/screen"

# A ROM dump file: bytes from C000:0000 on.
printf '\125\252\100' >"$tmp/rom.bin"
head -c 115 "$tmp/zero" >>"$tmp/rom.bin"
printf 'Tseng Lab' >>"$tmp/rom.bin"
expect_status 4 --rom "$tmp/rom.bin" -- nomsg

# The presets in any letter case; an unknown name that is no file lists them.
expect_status 4 --rom ET4000 -- nomsg
expect_status 6 --rom S3 -- nomsg
expect_status 5 --rom Et3000 -- nomsg
expect_error 64 --rom et5000
check "an unknown preset lists them" grep -q "'et5000' is neither a preset (et4000, et3000, s3, vga) nor a file" "$tmp/err"

# Its own errors.
: >"$tmp/empty.bin"
head -c 65537 "$tmp/zero" >"$tmp/big.bin"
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
expect_error 73 --stdout "$tmp/full"
mkdir "$tmp/romdir"
expect_error 66 --rom "$tmp/romdir"
# An endless file is read no further than its first 64 KiB and 1 byte.
expect_error 66 --rom "$tmp/zero"

# --dump: the screen as SCRDUMP.COM saves it, 4000 bytes of cells (the
# frame's top-left corner first) and the cursor's 4 bytes (row 5 below it).
expect_status 6 --dump "$tmp/screen.bin"
if [ "$(wc -c <"$tmp/screen.bin")" = 4004 ] && [ "$(od -An -tx1 -j 0 -N 1 "$tmp/screen.bin" | tr -d ' ')" = c9 ] &&
   [ "$(od -An -tu1 -j 4000 -N 1 "$tmp/screen.bin" | tr -d ' ')" = 4 ]; then
    passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: --dump's file"; fi
expect_error 73 --dump "$tmp/no/such/dir/screen.bin"
expect_error 73 --dump "$tmp/full"
check "a dump onto a full disk: the link kept" [ "$(readlink "$tmp/full")" = /dev/full ]
expect_error 64 --dump ''
# Two outputs in one file: the one written last would take VIDPROBE's.
cp "$tmp/screen.bin" "$tmp/before.bin"
for names in "out.txt out.txt" "out.txt ./out.txt" "screen.bin screen.bin"; do
    set -- $names
    expect_error 64 --stdout "$tmp/$1" --dump "$tmp/$2"
    check "--stdout $1 --dump $2: nothing written" \
        sh -c "[ ! -e '$tmp/out.txt' ] && cmp -s '$tmp/screen.bin' '$tmp/before.bin'"
done
tool_run --dump "$tmp/screen.bin" >>"$tmp/screen.bin" 2>"$tmp/err"
check "--dump onto standard output's file gives 64 and one line" [ $? = 64 -a "$(wc -l <"$tmp/err")" = 1 ]
check "and keeps it" cmp -s "$tmp/screen.bin" "$tmp/before.bin"

# Its status stays VIDPROBE's when its own output fails; its help is its
# own product.
"$tool" --rom et3000 >"$tmp/full" 2>/dev/null
st=$?
check "a full disk -> $st, wanted 5" [ "$st" = 5 ]
expect_full_output --help
( "$tool" --rom et3000; echo $? >"$tmp/st" ) | head -c 1 >/dev/null
check "closed pipe -> $(cat "$tmp/st"), wanted 5" [ "$(cat "$tmp/st")" = 5 ]

finish
