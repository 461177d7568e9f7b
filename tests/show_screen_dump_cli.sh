#!/bin/sh
# show-screen-dump from the command line: a dump's rows, and its own errors
# with their status and one line on stderr.
tool="$1"
. "$(dirname "$0")/support/cli_harness.sh"

# A screen of "Hi" in the top-left corner (attribute 07h), then the cursor.
{ printf 'H\007i\007'; head -c 3996 "$tmp/zero" | tr '\0' ' '; printf '\000\002\006\007'; } >"$tmp/dump.bin"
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
expect_status 0 "$tmp/zero"

# The printed screen and the help are the tool's products: 74 on a full disk.
expect_full_output "$tmp/dump.bin"
expect_full_output --help
# Standard output appended to the dump would change it as it is read.
cp "$tmp/dump.bin" "$tmp/before.bin"
tool_run "$tmp/dump.bin" >>"$tmp/dump.bin" 2>"$tmp/err"
check "standard output onto the dump gives 64 and one line" [ $? = 64 -a "$(wc -l <"$tmp/err")" = 1 ]
check "and keeps the dump" cmp -s "$tmp/dump.bin" "$tmp/before.bin"

# The picture: a PNG file and nothing printed; its errors as the rest.
expect_status 0 --png "$tmp/screen.png" --big5 --blink=off "$tmp/dump.bin"
check "--png writes a PNG file" [ "$(head -c 8 "$tmp/screen.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ]
check "--png prints nothing" [ ! -s "$tmp/out" ]
expect_error 64 --blink=sometimes --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 64 --rows 26 --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 66 --font "$tmp/missing.psf" --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 66 --font "$tmp/dump.bin" --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 73 --png "$tmp/folder/none/screen.png" "$tmp/dump.bin"
expect_error 64 --png '' "$tmp/dump.bin"
expect_error 64 --font '' --png "$tmp/screen.png" "$tmp/dump.bin"
expect_error 64 --cjk-font '' --png "$tmp/screen.png" "$tmp/dump.bin"

# A picture that cannot be written leaves the path as it was: a full disk
# (a link to it, kept); nor is one written over an input, under any name.
expect_error 73 --png "$tmp/full" "$tmp/dump.bin"
check "a full disk: the link kept" [ "$(readlink "$tmp/full")" = /dev/full ]
ln -s dump.bin "$tmp/dump-link.bin"
for png in "$tmp/dump.bin" "$tmp/dump-link.bin" "$tmp/folder/../dump.bin"; do
    expect_error 64 --png "$png" "$tmp/dump.bin"
    check "--png $png: the dump kept" cmp -s "$tmp/dump.bin" "$tmp/before.bin"
done
printf 'not a font' >"$tmp/font.psf"
expect_error 64 --png "$tmp/font.psf" --font "$tmp/font.psf" "$tmp/dump.bin"
check "--png over the font: the font kept" [ "$(cat "$tmp/font.psf")" = 'not a font' ]
# An old picture is replaced whole, keeping its permissions.
printf 'old' >"$tmp/old.png"
chmod 640 "$tmp/old.png"
expect_status 0 --png "$tmp/old.png" "$tmp/dump.bin"
check "an old picture replaced, mode 640 kept" \
    [ "$(head -c 4 "$tmp/old.png" | od -An -tx1 | tr -d ' ')" = 89504e47 -a "$(stat -c %a "$tmp/old.png")" = 640 ]
check "and nothing left beside it" [ "$(ls "$tmp" | grep -c '^old\.png')" = 1 ]

# Fonts: an endless PSF font (a link to /dev/zero) or .hex font, and a .hex
# line of any other form than CODE:32 or 64 hex digits, give 66 and one
# line naming the font (and the line).  A Big5 pair (中, A4h A4h) needs
# the .hex font.
{ printf '\244\007\244\007'; head -c 3996 "$tmp/zero" | tr '\0' ' '; printf '\000\002\006\007'; } >"$tmp/big5.bin"
glyph=4E2D:$(printf '0180%.0s' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16)
big5_png() { expect_status "$1" --big5 --cjk-font "$tmp/cjk.hex" --png "$tmp/$2.png" "$tmp/big5.bin"; }
expect_error 66 --font "$tmp/zero" --png "$tmp/screen.png" "$tmp/dump.bin"
check "an endless PSF font: named" grep -q "font '$tmp/zero' is larger than" "$tmp/err"
for bad in "4E2G:${glyph#4E2D:}" "${glyph}0" "4E2D${glyph#4E2D:}" "123456789:${glyph#4E2D:}" ":${glyph#4E2D:}" \
           "4E2D:$(printf '%0200d' 0)"; do
    printf '0041:%s\n%s\n' "${glyph#4E2D:}" "$bad" >"$tmp/cjk.hex"
    big5_png 66 bad
    check "the .hex line '$bad': named" grep -q "font '$tmp/cjk.hex' line 2 is not a glyph" "$tmp/err"
    check "the .hex line '$bad': no picture" [ ! -e "$tmp/bad.png" ]
done
ln -sf zero "$tmp/cjk.hex"
big5_png 66 bad
check "an endless .hex font of zero bytes: line 1 named" grep -q "cjk.hex' line 1 is not a glyph" "$tmp/err"
rm "$tmp/cjk.hex"
mkfifo "$tmp/cjk.hex"
timeout 60 sh -c "yes '$glyph' >'$tmp/cjk.hex'" 2>/dev/null &
feeder=$!
big5_png 66 bad
kill $feeder 2>/dev/null
wait
check "an endless .hex font of glyphs: stopped, $(cat "$tmp/err")" grep -q "font '$tmp/cjk.hex' is larger than" "$tmp/err"
rm "$tmp/cjk.hex"
# CR LF line ends draw the glyph as LF ones do; without it the pair is two
# code page 437 characters.
printf '%s\n' "$glyph" >"$tmp/cjk.hex"
big5_png 0 lf
printf '%s\r\n\r\n' "$glyph" >"$tmp/cjk.hex"
big5_png 0 crlf
printf '0041:%s\n' "${glyph#4E2D:}" >"$tmp/cjk.hex"
big5_png 0 none
check "a .hex font with CR LF draws its glyph" cmp -s "$tmp/lf.png" "$tmp/crlf.png"
check "and the glyph is drawn" sh -c "! cmp -s '$tmp/lf.png' '$tmp/none.png'"

finish
