#!/bin/sh
# scrplay from the command line: values, dumps, and a malformed line
# stopping the script with status 65 and one line naming it.
tool=$(realpath "$1")
. "$(dirname "$0")/cli_harness.sh"
cd "$tmp" || exit 1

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
"$tool" --color=never good.scr >out 2>err
check "good script exits 0" [ $? = 0 ]
check "values printed" grep -q '^scr_target_is_buffer -> 0$' out
check "signed value" grep -q '^scr_set_attr_probe -> -1$' out
check "palette value" grep -q '^vid_get_palette -> 20$' out
check "dump written in upper case, 8004 bytes" [ "$(wc -c <FIRST.BIN)" = 8004 ]
check "dump holds the text" [ "$(head -c 3 FIRST.BIN | od -An -c | tr -d ' ')" = 'H037i' ]
check "nothing on stderr" [ ! -s err ]
check "screen printed" grep -q '^Hi' out

# Double-byte text: code page 437, or with --big5 the Chinese system's view.
printf 'scr_set_video_segment 0xB800\nscr_write "\\xA4\\xA4\\xA4\\xE5" 0 0 4 7\n' >big5.scr
"$tool" --color=never big5.scr >out 2>err
check "double-byte text as code page 437" grep -q '^ñññσ$' out
"$tool" --color=never --big5 big5.scr >out 2>err
check "double-byte text with --big5" grep -q '^中文$' out

# One line on stderr, naming line 3.
names_line_3() { [ "$(wc -l <err)" = 1 ] && grep -q '^scrplay: line 3: ' err; }

for bad in 'foo 1 2' 'scr_frame 1 2 3' 'scr_write 1 2 3 4 5' 'scr_frame 1 2 3 4 0x1G' 'scr_frame 1 2 3 4 70000' \
           'scr_write "abc 1 2 3 4' 'scr_write "a\q" 1 2 3 4' 'vid_save_region buf9 1 2 3 4' 'dump ../x' 'dump TOOLONGNAME'; do
    printf 'scr_cursor_move 1 1\n# two\n%s\ndump after\n' "$bad" >bad.scr
    rm -f AFTER.BIN
    "$tool" bad.scr >out 2>err
    status=$?
    check "'$bad' gives 65 (got $status)" [ $status = 65 ]
    check "'$bad' names line 3 in one line" names_line_3
    check "'$bad' runs nothing after it" [ ! -e AFTER.BIN ]
done

"$tool" --bogus good.scr >out 2>err
check "bad option gives 64" [ $? = 64 ]
"$tool" --color=sometimes good.scr >out 2>err
check "bad colour choice gives 64" [ $? = 64 ]
"$tool" --color never good.scr >out 2>err
check "--color VALUE as well as --color=VALUE" [ $? = 0 ]
"$tool" missing.scr >out 2>err
check "missing script gives 66" [ $? = 66 ]

# The host's command line, not DOS's: the tool reads the options, a bad
# command line ends with the tool's usage line, and every other word is a
# host file's name, taken as given (not a DOS switch, not cut to 8.3).
"$tool" >out 2>err
check "no script gives 64" [ $? = 64 ]
check "with the problem, then the usage line naming the options" test "$(cat err)" = "scrplay: no script given
usage: scrplay [--adapter ega|vga|mga] [--color auto|always|never] [--big5] [--list] SCRIPT"
"$tool" --color=never "$tmp/good.scr" >out 2>err
check "an absolute path is a script, not a switch" [ $? = 0 ]
cp good.scr ./-dash.scr
"$tool" --color=never -- -dash.scr >out 2>err
check "after --, a name beginning with - is a script" [ $? = 0 ]
"$tool" /? >out 2>err
check "/? is a path on the host" test "$(cat err)" = "scrplay: cannot open the script /?: file not found"

# The printed screen, the script language and the help are the tool's
# products: a full standard output is 74.
"$tool" good.scr >"$tmp/full" 2>err
status=$?
check "a full standard output gives 74 (got $status)" [ $status = 74 ]
check "and says so in one line" test "$(cat err)" = "scrplay: cannot write the screen to standard output: No space left on device"
expect_full_output --list
expect_full_output --help

# A host file name is taken as given: a double quote is part of it.
printf 'scr_set_video_segment 0xB800\nscr_write "quoted" 0 0 6 7\n' >'x"y.scr'
printf 'scr_set_video_segment 0xB800\nscr_write "plain" 0 0 5 7\n' >xy.scr
"$tool" --color=never 'x"y.scr' >out 2>err
check "a name with a quote plays that file" grep -q '^quoted$' out

# A host path is as long as the host allows.
long=$(printf 'folder-%.0s' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20)
mkdir -p "$long/$long"
cp good.scr "$long/$long/"
"$tool" --color=never "$long/$long/good.scr" >out 2>err
check "a script path of ${#long}+${#long}+10 characters plays" [ $? = 0 ]
"$tool" "$long/$long/longscriptname.script" >out 2>err
check "a long name is the host's, in one line" test "$(cat err)" = \
    "scrplay: cannot open the script $long/$long/longscriptname.script: file not found"

# Dumps that cannot be saved, also for root: a folder in the file's place
# cannot be created, and a full disk (no file may grow past 2 KiB) leaves
# the old file as it was.
rm -f FIRST.BIN
mkdir FIRST.BIN
"$tool" good.scr >out 2>err
check "a dump that cannot be created gives 73" [ $? = 73 ]
check "and names it" grep -q '^scrplay: line 8: dump: cannot create FIRST.BIN: access denied$' err
rmdir FIRST.BIN
echo old >FIRST.BIN
(trap '' XFSZ && prlimit --fsize=2048 "$tool" good.scr) >out 2>err
check "a dump on a full disk gives 73" [ $? = 73 ]
check "and names it" grep -q '^scrplay: line 8: dump: cannot write FIRST.BIN: insufficient disk space$' err
check "and keeps the old file" [ "$(cat FIRST.BIN)" = old ]
check "and leaves no temporary file" test ! -e 'FIRST.$$$' -a ! -L 'FIRST.$$$'
rm FIRST.BIN

# A user's dump over a file that user may not write (its owner may) is
# refused, and the file kept: shown when the test runs as root and can run
# the tool as nobody, in a folder of nobody's own.
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && chmod 711 "$tmp" && as_nobody test -x "$tool"; then
    mkdir user && chown 65534:65534 user
    echo theirs >user/THEIRS.BIN
    printf 'dump theirs\n' >user/T.SCR
    (cd user && as_nobody "$tool" T.SCR) >out 2>err
    check "a file the user may not write is not replaced: 73" [ $? = 73 ]
    check "and the line says why" test "$(cat err)" = "scrplay: line 1: dump: THEIRS.BIN is read-only"
    check "and the file is kept" [ "$(cat user/THEIRS.BIN)" = theirs ]
    check "and no temporary file is left" [ "$(ls user)" = "$(printf 'T.SCR\nTHEIRS.BIN')" ]
fi

# An endless script without a line end stops at its first line.
mkfifo endless
timeout 30 sh -c 'yes x | tr -d "\n" >endless' 2>/dev/null &
feeder=$!
timeout 20 "$tool" endless >out 2>err
check "an endless line gives 65" [ $? = 65 ]
kill $feeder 2>/dev/null
wait
check "and names line 1" grep -q '^scrplay: line 1: the line is longer than 512 characters$' err

finish
