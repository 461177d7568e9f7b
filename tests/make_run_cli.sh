#!/bin/sh
# `make run` (tools/run_in_dosbox.sh) with a machine type DOSBox does not
# have: status 64 and one line naming the valid types, before DOSBox starts.
tool="$1"
. "$(dirname "$0")/cli_harness.sh"
tool_run() { sh "$tool" "$@"; }
: >"$tmp/VIDPROBE.COM"
: >"$tmp/SCRDUMP.COM"

for machine in bogus "" VGAONLY "svga_s3 ega"; do
    expect_error 64 "$tmp" /bin/false "$machine"
    check "machine '$machine': the line names the valid types" grep -q 'one of: .*svga_s3' "$tmp/err"
done
finish
