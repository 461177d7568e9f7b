#!/bin/sh
# `make run` (scripts/run_in_dosbox.sh) with a machine type DOSBox does not
# have: status 64 and one line naming the valid types, before DOSBox starts.
# The same with PC=dosbox-x, whose runner names its own machine types and
# processors, and with a PC that run_in_dosbox does not know.  Then the
# settings that make run and make run-sim refuse, before anything is built:
# make's status 2 and one line.  make_run_cli.sh RUNNER MAKEFILE
tool="$1"
makefile="$2"
. "$(dirname "$0")/support/cli_harness.sh"
: >"$tmp/VIDPROBE.COM"
: >"$tmp/SCRDUMP.COM"

# expect_refused PC CPU MACHINE PATTERN: status 64, nothing on stdout and
# one line on stderr that PATTERN matches.
expect_refused() {
    tool_run() { PC=$pc CPU=$cpu sh "$tool" "$@"; }
    pc=$1 cpu=$2
    expect_error 64 "$tmp" /bin/false "$3"
    check "PC $1, processor '$2', machine '$3': the line names the valid ones" grep -q "$4" "$tmp/err"
}

for machine in bogus "" VGAONLY "svga_s3 ega"; do
    expect_refused dosbox 386 "$machine" 'one of: .*svga_s3'
done
for machine in bogus "" VGAONLY "hercules mda"; do
    expect_refused dosbox-x 386 "$machine" 'not a DOSBox-X machine type (one of: mda .*svga_s3'
done
for cpu in 8088 286x 80386; do
    expect_refused dosbox-x "$cpu" mda 'not a DOSBox-X processor type (one of: .*8086 .*286 .*386'
done
expect_refused qemu 386 svga_s3 'not a PC to run it on (dosbox or dosbox-x)'

# A copy of the Makefile alone, so that a setting let through builds nothing
# here.
mkdir "$tmp/tree"
cp "$makefile" "$tmp/tree/Makefile"
tool=make
tool_run() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL timeout 20 make -s --no-print-directory -C "$tmp/tree" "$@"; }
while IFS=: read -r target setting pattern; do
    expect_error 2 "$target" "$setting"
    check "make $target $setting: the line says why" grep -q "\*\*\* make $target: $pattern" "$tmp/err"
done <<'CASES'
run:MACHNE=ega:MACHNE is not a setting of make run (its settings: MACHINE ARGS PC CPU)
run:CPU=286:CPU is the processor of DOSBox-X: it needs PC=dosbox-x too
run:SIM_ARGS=--chinese:SIM_ARGS is not a setting of make run
run-sim:MACHINE=ega:MACHINE is not a setting of make run-sim (its settings: ARGS SIM_ARGS)
run-sim:ARGS=>NUL:ARGS '>NUL' holds a redirection
run-sim:ARGS=/? | NOMSG:ARGS '/? | NOMSG' holds a redirection
CASES
finish
