#!/bin/sh
# Runs BENCH.COM in a headless DOSBox at a fixed cycle count; prints its table.
scripts=$(dirname "$0")
dosdir="$1"; cycles="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dosdir/BENCH.COM" "$work/"
printf '@ECHO OFF\r\nBENCH > BENCH.TXT\r\n' >"$work/RUN.BAT"
echo "DOSBox vgaonly, cycles fixed $cycles:"
sh "$scripts/dosbox_run.sh" "$work" vgaonly "fixed $cycles" 600 || exit $? # with its one line said
tr -d '\r' <"$work/BENCH.TXT"
