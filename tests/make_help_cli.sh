#!/bin/sh
# The make tables of docs/DEVELOPING.md against what they describe: make
# help prints a line for every target of the Makefile and for every setting
# it reads, names no target that make does not have, and the README's
# set-up list names every package of scripts/setup.sh.  make_help_cli.sh SOURCE-DIR
tool=make
source="$1"
. "$(dirname "$0")/cli_harness.sh"
tool_run() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL timeout 20 make -s --no-print-directory -C "$source" "$@"; }

expect_status 0 help
cp "$tmp/out" "$tmp/help"
targets=$(tool_run -qp .DEFAULT 2>/dev/null | sed -n 's/^\.PHONY: //p')
check "make knows its targets, got: $targets" [ -n "$targets" ]
for t in $targets; do
    check "make help: make $t" grep -q "^  make $t " "$tmp/help"
done
for t in $(sed -n 's/^  make \([^ ]*\) .*/\1/p' "$tmp/help"); do
    check "make help names make $t, which the Makefile has" sh -c "echo ' $targets ' | grep -q ' $t '"
done
# The settings: what the Makefile lets the command line set (?=), and
# SEED, which the fuzz test reads from the environment.
for s in $(sed -n 's/^\([A-Z_]*\) *?=.*/\1/p' "$source/Makefile") SEED; do
    check "make help: the setting $s" grep -q "^  $s (" "$tmp/help"
done
# Every package, in the README's lines on what the commands install.
sed -n '/^Both commands install/,/^## /p' "$source/README.md" | tr -s ' \n' ' ' >"$tmp/setup"
for p in $(sed -n 's/^ *need [^ ]* \([a-z0-9.+-]*\).*/\1/p' "$source/scripts/setup.sh" | sort -u); do
    check "the README says what installs $p" grep -q "[ (]$p[,;). ]" "$tmp/setup"
done
finish
