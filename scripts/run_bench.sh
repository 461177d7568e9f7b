#!/bin/sh
# Runs BENCH.COM in a headless DOSBox at a fixed cycle count; prints its table.
set -eu
scripts=$(dirname "$0")
dosdir="$1"; cycles="$2"
work=$(mktemp -d) || exit # mktemp's line says why (TMPDIR, say)
trap 'rm -rf "$work"' EXIT
cp "$dosdir/BENCH.COM" "$work/"
printf '@ECHO OFF\r\nBENCH > BENCH.TXT\r\n' >"$work/RUN.BAT"
echo "DOSBox vgaonly, cycles fixed $cycles:"
sh "$scripts/dosbox_run.sh" "$work" vgaonly "fixed $cycles" 600 # with its one line said
tr -d '\r' <"$work/BENCH.TXT"
