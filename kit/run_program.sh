#!/bin/sh
# run_program.sh PROGRAM.com MACHINE ARGS: the program in a headless DOSBox
# of machine type MACHINE, with ARGS as its command line, through the
# project's DOSBox runner beside this file (no window, no key to press):
# prints what it wrote on standard output, then its ERRORLEVEL.  Stops at
# the first step that fails, with one line on stderr.
set -eu
here=$(dirname "$0")
program="$1"; machine="$2"; args="$3"
[ -f "$program" ] || { echo "run_program: no program '$program'" >&2; exit 66; }
command -v dosbox >/dev/null || { echo "run_program: DOSBox runs the program, and it is not installed (dosbox)" >&2; exit 1; }
work=$(mktemp -d) || exit # mktemp's line says why (TMPDIR, say)
trap 'rm -rf "$work"' EXIT
# Its name as DOS shows it: 8 characters at most, in capitals.
name=$(basename "$program" | sed 's/\.[^.]*$//' | cut -c 1-8 | tr a-z A-Z)
cp "$program" "$work/$name.COM"
printf '@ECHO OFF\r\n%s %s > OUT.TXT\r\nCALL C:\\SAVEEL.BAT EL.TXT\r\n' "$name" "$args" >"$work/RUN.BAT"
sh "$here/dosbox_run.sh" "$work" "$machine" max 60 # with its one line said
errorlevel=""
[ -f "$work/EL.TXT" ] && errorlevel=$(tr -d '\r\n ' <"$work/EL.TXT")
case "$errorlevel" in
    ''|*[!0-9]*) echo "run_program: the session left no ERRORLEVEL (DOSBox machine $machine)" >&2; exit 66 ;;
esac
tr -d '\r' <"$work/OUT.TXT"
echo "ERRORLEVEL $errorlevel (DOSBox machine $machine)"
