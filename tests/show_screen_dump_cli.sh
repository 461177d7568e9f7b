#!/bin/sh
# show-screen-dump from the command line: a dump's rows, and its own errors
# with their status and one line on stderr.
tool="$1"
. "$(dirname "$0")/cli_harness.sh"

# A screen of "Hi" in the top-left corner (attribute 07h), then the cursor.
{ printf 'H\007i\007'; head -c 3996 /dev/zero | tr '\0' ' '; printf '\000\002\006\007'; } >"$tmp/dump.bin"
expect_status 0 "$tmp/dump.bin"
check "the dump's 25 rows" test "$(head -n 1 "$tmp/out")" = Hi -a "$(wc -l <"$tmp/out")" = 25
expect_status 0 --help

head -c 3999 "$tmp/dump.bin" >"$tmp/short.bin"
mkdir "$tmp/folder"
expect_error 64
expect_error 64 "$tmp/dump.bin" "$tmp/dump.bin"
expect_error 64 --bogus "$tmp/dump.bin"
expect_error 66 "$tmp/missing.bin"
expect_error 66 "$tmp/folder"
expect_error 66 "$tmp/short.bin"
# An endless file is read no further than a dump's longest.
expect_status 0 /dev/zero

# The printed screen is the tool's product: a full standard output is 74.
tool_run "$tmp/dump.bin" >/dev/full 2>"$tmp/err"
check "a full standard output gives 74" [ $? = 74 ]
check "and says so in one line" [ "$(wc -l <"$tmp/err")" = 1 ]

# The picture: a PNG file and nothing printed; its errors as the rest.
expect_status 0 --png "$tmp/screen.png" --big5 --blink=off "$tmp/dump.bin"
check "--png writes a PNG file" [ "$(head -c 8 "$tmp/screen.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ]
check "--png prints nothing" [ ! -s "$tmp/out" ]
expect_error 64 --blink=sometimes --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 64 --rows 26 --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 66 --font "$tmp/missing.psf" --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 66 --font "$tmp/dump.bin" --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 73 --png "$tmp/folder/none/screen.png" "$tmp/dump.bin"

finish
