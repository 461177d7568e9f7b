#!/bin/sh
# Runs BENCH.COM in a headless DOSBox at a fixed cycle count; prints its table.
dosdir="$1"; cycles="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dosdir/BENCH.COM" "$work/"
printf '@ECHO OFF\r\nBENCH > BENCH.TXT\r\n' >"$work/RUN.BAT"
cat >"$work/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=vgaonly
memsize=4
[cpu]
core=normal
cycles=fixed $cycles
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$work"
c:
call RUN.BAT
exit
CONF
echo "DOSBox vgaonly, cycles fixed $cycles:"
if ! (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 \
        dosbox -conf dosbox.conf -noconsole -exit >dosbox.log 2>&1 </dev/null); then
    echo "run_bench: DOSBox failed" >&2
    exit 1
fi
tr -d '\r' <"$work/BENCH.TXT"
