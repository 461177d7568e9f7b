#!/bin/sh
# scrplay from the command line: values, dumps, and a malformed line
# stopping the script with status 65 and one line naming it.
play="$1"
failures=0
passes=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1

check() { # description, then a shell test
    what="$1"; shift
    if "$@"; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: $what"; fi
}

cat >good.scr <<'SCRIPT'
# values and a dump
scr_set_video_segment 0xB800
scr_select_target 0
scr_write "Hi" 0 0 2 0x1F      # a comment after a call
scr_target_is_buffer
scr_set_attr_probe -1
vid_get_palette 6
dump first
SCRIPT
"$play" --color=never good.scr >out 2>err
check "good script exits 0" [ $? = 0 ]
check "values printed" grep -q '^scr_target_is_buffer -> 0$' out
check "signed value" grep -q '^scr_set_attr_probe -> -1$' out
check "palette value" grep -q '^vid_get_palette -> 20$' out
check "dump written in upper case, 8004 bytes" [ "$(wc -c <FIRST.BIN)" = 8004 ]
check "dump holds the text" [ "$(head -c 3 FIRST.BIN | od -An -c | tr -d ' ')" = 'H037i' ]
check "nothing on stderr" [ ! -s err ]
check "screen printed" grep -q '^Hi' out

for bad in 'foo 1 2' 'scr_frame 1 2 3' 'scr_write 1 2 3 4 5' 'scr_frame 1 2 3 4 0x1G' 'scr_frame 1 2 3 4 70000' \
           'scr_write "abc 1 2 3 4' 'scr_write "a\q" 1 2 3 4' 'vid_save_region buf9 1 2 3 4' 'dump ../x' 'dump TOOLONGNAME'; do
    printf 'scr_cursor_move 1 1\n# two\n%s\ndump after\n' "$bad" >bad.scr
    rm -f AFTER.BIN
    "$play" bad.scr >out 2>err
    status=$?
    check "'$bad' gives 65 (got $status)" [ $status = 65 ]
    check "'$bad' names line 3 in one line" [ "$(wc -l <err)" = 1 ] && grep -q 'line 3' err
    check "'$bad' runs nothing after it" [ ! -e AFTER.BIN ]
done

"$play" --bogus good.scr >out 2>err
check "bad option gives 64" [ $? = 64 ]
"$play" missing.scr >out 2>err
check "missing script gives 66" [ $? = 66 ]
mkdir ro && cp good.scr ro/ && chmod 555 ro && cd ro
if [ "$(id -u)" != 0 ]; then
    "$play" good.scr >out 2>/dev/null
    check "unwritable dump gives 73" [ $? = 73 ]
fi
cd ..
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
