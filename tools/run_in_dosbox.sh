#!/bin/sh
# Runs VIDPROBE.COM in a headless DOSBox: run_in_dosbox.sh DOSDIR SHOW MACHINE [ARGS...]
# Prints the screen it left and its ERRORLEVEL.
tools=$(dirname "$0")
dosdir="$1"; show="$2"; machine="$3"; shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dosdir/VIDPROBE.COM" "$dosdir/SCRDUMP.COM" "$work/"
printf '@ECHO OFF\r\nCLS\r\nVIDPROBE %s\r\nCALL C:\\SAVEEL.BAT EL.TXT\r\nSCRDUMP SCREEN.BIN\r\n' "$*" >"$work/RUN.BAT"
sh "$tools/dosbox_run.sh" "$work" "$machine" max 60 || exit $? # with its one line said
"$show" "$work/SCREEN.BIN"
echo "ERRORLEVEL $(tr -d '\r\n ' <"$work/EL.TXT") (DOSBox machine $machine)"
