#!/bin/sh
# vidprobe-sim --machine and --explain from the command line: the recorded
# DOSBox captures replayed, options laid over a capture, bad captures, and
# the explanation against the recorded texts in tests/explain/.
tool="$1"
. "$(dirname "$0")/support/cli_harness.sh"
here=$(cd "$(dirname "$0")" && pwd)
machines="$here/machines"

# The explanation: what follows the screen's rows (25 unless told).
explanation() {
    rows=$1; shift
    "$tool" "$@" >"$tmp/all" 2>&1 </dev/null
    tail -n +$((rows + 1)) "$tmp/all"
}

expect_explanation() {
    golden=$1; shift
    explanation 25 "$@" >"$tmp/explained"
    if cmp -s "$tmp/explained" "$here/explain/$golden"; then pass; else
        fail "vidprobe-sim $* --explain differs from tests/explain/$golden:"; diff "$here/explain/$golden" "$tmp/explained"; fi
}

# ---- every DOSBox machine type, replayed ---------------------------------------
# Those the list gives VIDPROBE's status for, which tests/machines/ keeps.
sed '/^#/d' "$here/../scripts/dosbox_machines.txt" >"$tmp/types"
while read -r type status; do
    [ -n "$status" ] && expect_status "$status" --machine "$machines/$type.cap"
done <"$tmp/types"
check "every kept capture is a listed type" [ "$(ls "$machines" | wc -l)" = "$(awk 'NF == 2' "$tmp/types" | wc -l)" ]
expect_status 12 --machine "$machines/svga_s3.cap" --chinese
expect_status 11 --machine="$machines/hercules.cap" --chinese=0x8000 -- nomsg

# Options change what they name, wherever they stand.
s3="$machines/svga_s3.cap"
expect_status 4 --machine "$s3" --rom et4000
expect_status 4 --rom et4000 --machine "$s3"
expect_status 3 --machine "$s3" --adapter mga
expect_status 1 --adapter ega --machine "$s3"
expect_status 0 --machine "$s3" --resident=7
expect_status 2 --machine "$s3" --resident=reversed
expect_status 2 --machine "$s3" --rows 50 --row 50
"$tool" --machine "$s3" --row 25 >"$tmp/screen"
sed -n 20p "$tmp/screen" >"$tmp/row20"
check "--row 25 over a capture: the banner on row 20" grep -q '^╔═' "$tmp/row20"

# ---- bad captures ------------------------------------------------------------------
# What can be wrong inside a file is the table of LoadBadCapture
# (tests/load_capture_test.cpp); here, that the tool ends with 66 and that line,
# whatever else is asked, and the files that cannot be read at all.
head -c 1000 "$s3" >"$tmp/short.cap"
for args in "" "--explain --rom et4000"; do
    expect_error 66 --machine "$tmp/short.cap" $args
    check "a short capture $args: the table's line" \
        grep -qx "vidprobe-sim: the capture '$tmp/short.cap' is cut short (1000 bytes, not 65664)" "$tmp/err"
done
expect_error 66 --machine "$tmp/missing.cap"
expect_error 64 --machine=
expect_error 64 --machine "$s3" --machine "$machines/ega.cap"
check "a second --machine refused, not one of them taken" grep -q 'given twice' "$tmp/err"

mkdir "$tmp/folder.cap"
ln -s loop2.cap "$tmp/loop1.cap"
ln -s loop1.cap "$tmp/loop2.cap"
for case in "folder.cap:Is a directory" "loop1.cap:Too many levels of symbolic links"; do
    expect_error 66 --machine "$tmp/${case%%:*}"
    check "${case%%:*}: the reason" grep -qx "vidprobe-sim: cannot read the capture '$tmp/${case%%:*}': ${case#*:}" "$tmp/err"
done
# Endless and huge files are read no further than a capture's size and 1 byte.
expect_error 66 --machine "$tmp/zero"
{ cat "$s3"; head -c 1000 "$tmp/zero"; } >"$tmp/huge.cap"
truncate -s 200M "$tmp/huge.cap"
expect_error 66 --machine "$tmp/huge.cap"
check "a huge capture is longer than one" grep -q "is longer than a capture (over 65664 bytes)" "$tmp/err"

# ---- what VPCAPT can capture replays -------------------------------------------
# A recorded capture with one byte changed: machine, offset, value, status.
patched() {
    cp "$machines/$1.cap" "$tmp/patched.cap"
    printf "$(printf '\\%03o' "$3")" | dd of="$tmp/patched.cap" bs=1 seek="$2" conv=notrunc 2>/dev/null
}
for case in "vgaonly 11 27 2" "vgaonly 14 0 2" "hercules 11 42 1" "ega 11 49 1" "svga_s3 11 27 12 --chinese"; do
    set -- $case
    patched "$1" "$2" "$3"
    want=$4; shift 4
    expect_status "$want" --machine "$tmp/patched.cap" "$@"
done
# 28 rows: the bottom row is row 28, where the banner stops at row 20 and
# the result line ends the screen.
patched vgaonly 11 27
"$tool" --machine "$tmp/patched.cap" --row 28 >"$tmp/screen"
check "28 rows printed" [ "$(wc -l <"$tmp/screen")" = 28 ]
sed -n 20p "$tmp/screen" >"$tmp/row20"
check "28 rows: the banner on row 20" grep -q '^╔═' "$tmp/row20"
# A field no simulated PC shows: 65, naming it.
for case in "10 18 video mode (offset 10) is 12h" "13 160 text segment (offset 12) is A000h"; do
    set -- $case
    patched vgaonly "$1" "$2"
    shift 2
    expect_error 65 --machine "$tmp/patched.cap"
    check "the field named: $*" grep -q "vidprobe-sim: the capture '$tmp/patched.cap' cannot be replayed: its $*" "$tmp/err"
done

# ---- an output over an input ----------------------------------------------------
# Refused, whatever the name, for --stdout, --dump and standard output: the
# file stays as it was.
cp "$s3" "$tmp/mine.cap"
ln -s mine.cap "$tmp/link.cap"
printf 'ROM' >"$tmp/mine.rom"
for case in "mine.cap --machine --stdout" "link.cap --machine --stdout" "mine.rom --rom --stdout" \
            "mine.cap --machine --dump" "link.cap --machine --dump" "mine.rom --rom --dump"; do
    set -- $case
    input=$tmp/mine.${1##*.}
    cp "$input" "$tmp/before"
    expect_error 64 --machine "$s3" $2 "$input" $3 "$tmp/$1" -- nomsg
    check "$3 $1: the input kept" cmp -s "$input" "$tmp/before"
done
check "--dump over the ROM: the line says so" \
    grep -q "the --dump file '$tmp/mine.rom' is the --rom file '$tmp/mine.rom': it would be overwritten" "$tmp/err"
for input in "--machine $tmp/mine.cap" "--rom $tmp/mine.rom"; do
    cp "${input#* }" "$tmp/before"
    tool_run $input -- nomsg >>"${input#* }" 2>"$tmp/err"
    check "standard output onto $input gives 64" [ $? = 64 -a "$(wc -l <"$tmp/err")" = 1 ]
    check "standard output onto $input: the input kept" cmp -s "${input#* }" "$tmp/before"
done

# ---- the explanation ---------------------------------------------------------------
printf '\125\252\100' >"$tmp/s3-late.rom"
head -c 73 "$tmp/zero" >>"$tmp/s3-late.rom"
printf ' S3 86C801' >>"$tmp/s3-late.rom"   # at 4Ch, one byte after where the check reads
expect_explanation et4000_rom.txt --rom et4000 --explain
expect_explanation s3_text_one_byte_late.txt --rom "$tmp/s3-late.rom" --explain
expect_explanation resident_answering_7.txt --resident=7 --explain
expect_explanation wrong_signature.txt --resident=wrong --explain
expect_explanation dosbox_svga_s3.txt --machine "$s3" --explain
expect_explanation dosbox_svga_et4000_chinese.txt --explain --machine "$machines/svga_et4000.cap" --chinese=0x8000

# The same explanation whatever else is asked: silent, with the help text,
# redirected, from another row, on a taller screen.
explanation 25 --rom et3000 --chinese --explain >"$tmp/base"
for args in "-- nomsg" "-- /?" "--stdout $tmp/stdout.txt" "--row 25"; do
    explanation 25 --rom et3000 --chinese --explain $args >"$tmp/other"
    if cmp -s "$tmp/base" "$tmp/other"; then pass; else fail "--explain $args changes the explanation"; diff "$tmp/base" "$tmp/other"; fi
done
explanation 50 --rom et3000 --chinese --explain --rows 50 >"$tmp/other"
if cmp -s "$tmp/base" "$tmp/other"; then pass; else fail "--explain --rows 50 changes the explanation"; fi
if tail -n 1 "$tmp/base" | grep -q '15: 10 for the ZUNO Chinese System + 5 for a VGA with a Tseng Labs ET3000'; then pass; else
    fail "the last line is not the exit status: $(tail -n 1 "$tmp/base")"; fi
expect_status 15 --rom et3000 --chinese --explain

finish
