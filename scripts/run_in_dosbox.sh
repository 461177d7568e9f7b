#!/bin/sh
# Runs VIDPROBE.COM in a headless DOSBox: run_in_dosbox.sh DOSDIR SHOW MACHINE [ARGS...]
# Prints the screen it left and its ERRORLEVEL.  With PC=dosbox-x in the
# environment it runs in DOSBox-X instead, on processor CPU (386 unless set).
scripts=$(dirname "$0")
dosdir="$1"; show="$2"; machine="$3"; shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dosdir/VIDPROBE.COM" "$dosdir/SCRDUMP.COM" "$work/"
printf '@ECHO OFF\r\nCLS\r\nVIDPROBE %s\r\nCALL C:\\SAVEEL.BAT EL.TXT\r\nSCRDUMP SCREEN.BIN\r\n' "$*" >"$work/RUN.BAT"
case "${PC:-dosbox}" in
    dosbox) sh "$scripts/dosbox_run.sh" "$work" "$machine" max 60 || exit $? # with its one line said
        pc="DOSBox machine $machine" ;;
    dosbox-x) node "$scripts/dosboxx/run.js" "$work" "$machine" "${CPU:-386}" 60 || exit $?
        pc="DOSBox-X machine $machine, processor ${CPU:-386}" ;;
    *) echo "run_in_dosbox: '$PC' is not a PC to run it on (dosbox or dosbox-x)" >&2; exit 64 ;;
esac
"$show" "$work/SCREEN.BIN"
echo "ERRORLEVEL $(tr -d '\r\n ' <"$work/EL.TXT") ($pc)"
