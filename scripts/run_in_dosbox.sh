#!/bin/sh
# Runs VIDPROBE.COM in a headless DOSBox: run_in_dosbox.sh DOSDIR SHOW MACHINE [ARGS...]
# Prints the screen it left and its ERRORLEVEL.  With PC=dosbox-x in the
# environment it runs in DOSBox-X instead, on processor CPU (386 unless set).
# Stops at the first step that fails, with one line on stderr.
set -eu
scripts=$(dirname "$0")
dosdir="$1"; show="$2"; machine="$3"; shift 3
work=$(mktemp -d) || exit # mktemp's line says why (TMPDIR, say)
trap 'rm -rf "$work"' EXIT
cp "$dosdir/VIDPROBE.COM" "$dosdir/SCRDUMP.COM" "$work/"
printf '@ECHO OFF\r\nCLS\r\nVIDPROBE %s\r\nCALL C:\\SAVEEL.BAT EL.TXT\r\nSCRDUMP SCREEN.BIN\r\n' "$*" >"$work/RUN.BAT"
case "${PC:-dosbox}" in
    dosbox) sh "$scripts/dosbox_run.sh" "$work" "$machine" max 60 # with its one line said
        pc="DOSBox machine $machine" ;;
    dosbox-x) node "$scripts/dosboxx/run.js" "$work" "$machine" "${CPU:-386}" 60
        pc="DOSBox-X machine $machine, processor ${CPU:-386}" ;;
    *) echo "run_in_dosbox: '$PC' is not a PC to run it on (dosbox or dosbox-x)" >&2; exit 64 ;;
esac
errorlevel=""
[ -f "$work/EL.TXT" ] && errorlevel=$(tr -d '\r\n ' <"$work/EL.TXT")
case "$errorlevel" in
    ''|*[!0-9]*) echo "run_in_dosbox: the session left no ERRORLEVEL in EL.TXT ($pc)" >&2; exit 66 ;;
esac
"$show" "$work/SCREEN.BIN"
echo "ERRORLEVEL $errorlevel ($pc)"
