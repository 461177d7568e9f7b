#!/bin/sh
# Runs VIDPROBE.COM in a headless DOSBox: run_in_dosbox.sh DOSDIR SHOW MACHINE [ARGS...]
# Prints the screen it left and its ERRORLEVEL.
. "$(dirname "$0")/dosbox_run.sh"
dosdir="$1"; show="$2"; machine="$3"; shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dosdir/VIDPROBE.COM" "$dosdir/SCRDUMP.COM" "$work/"
{
    printf '@ECHO OFF\r\nCLS\r\nVIDPROBE %s\r\n' "$*"
    n=0
    while [ $n -le 255 ]; do printf 'IF ERRORLEVEL %d SET EL=%d\r\n' $n $n; n=$((n + 1)); done
    printf 'ECHO %%EL%%>EL.TXT\r\nSCRDUMP SCREEN.BIN\r\n'
} >"$work/RUN.BAT"
if ! dosbox_run "$work" "$machine" max 60; then
    echo "run_in_dosbox: DOSBox failed on machine '$machine'" >&2
    exit 1
fi
"$show" "$work/SCREEN.BIN"
echo "ERRORLEVEL $(tr -d '\r\n ' <"$work/EL.TXT") (DOSBox machine $machine)"
