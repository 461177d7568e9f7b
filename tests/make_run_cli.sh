#!/bin/sh
# `make run` (tools/run_in_dosbox.sh) with a machine type DOSBox does not
# have: status 64 and one line naming the valid types, before DOSBox starts.
runner="$1"
failures=0
passes=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/VIDPROBE.COM"
: >"$tmp/SCRDUMP.COM"

for machine in bogus "" VGAONLY "svga_s3 ega"; do
    sh "$runner" "$tmp" /bin/false "$machine" >"$tmp/out" 2>"$tmp/err"
    status=$?
    if [ $status = 64 ] && [ "$(wc -l <"$tmp/err")" = 1 ] && grep -q 'one of: .*svga_s3' "$tmp/err" &&
       [ ! -s "$tmp/out" ]; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAIL: machine '$machine' -> $status"; cat "$tmp/err"
    fi
done
# The same with PC=dosbox-x: DOSBox-X's runner names its own machine types
# and processors, and an unknown PC is refused by run_in_dosbox itself.
for pc_machine_cpu in "dosbox-x bogus 386" "dosbox-x VGAONLY 386" "dosbox-x svga_s3 8088" "dosbox-x mda 286x" \
                      "qemu svga_s3 386"; do
    set -- $pc_machine_cpu
    PC=$1 CPU=$3 sh "$runner" "$tmp" /bin/false "$2" >"$tmp/out" 2>"$tmp/err"
    status=$?
    if [ $status = 64 ] && [ "$(wc -l <"$tmp/err")" = 1 ] && grep -q 'one of: \|dosbox or dosbox-x' "$tmp/err" &&
       [ ! -s "$tmp/out" ]; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAIL: PC $1, machine '$2', processor '$3' -> $status"; cat "$tmp/err"
    fi
done
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
