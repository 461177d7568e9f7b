#!/bin/sh
# make help against what it describes: a line for every target of the
# Makefile and for every setting it reads, no target that make does not
# have and no setting it does not read, every line within 80 columns, and
# no pointer to a section of the docs that it does not show.  And the
# README's set-up list names every package of scripts/setup.sh.
# make_help_cli.sh SOURCE-DIR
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
# The settings: what the Makefile lets the command line set (?=), PC (make
# has one of its own), and SEED, which the fuzz test reads from the
# environment.
for s in $(sed -n 's/^\([A-Z_]*\) *?=.*/\1/p' "$source/Makefile") PC SEED; do
    check "make help: the setting $s" grep -q "^  $s (" "$tmp/help"
done
for s in $(sed -n 's/^  \([A-Z_]*\) (.*/\1/p' "$tmp/help"); do
    check "make help names $s, which the Makefile reads" grep -Eq "[({\$]$s\>" "$source/Makefile"
done
wide=$(awk 'length($0) > 80 { print NR ": " $0 }' "$tmp/help")
check "make help within 80 columns, not: $wide" [ -z "$wide" ]
# A section named in quotes, or a "(see ...)", is one that make help does not show.
sed -n 's/^#\{1,6\} \(.*\)/"\1"/p' "$source"/*.md "$source"/docs/*.md "$source"/kit/*.md 2>/dev/null | sort -u >"$tmp/sections"
pointers=$(tr -s ' \n' ' ' <"$tmp/help" | grep -o -F -f "$tmp/sections"; grep -o -F '(see ' "$tmp/help")
check "make help points to no section of the docs, not: $pointers" [ -z "$pointers" ]
# Every package, in the README's lines on what the commands install.
sed -n '/^Both commands install/,/^## /p' "$source/README.md" | tr -s ' \n' ' ' >"$tmp/setup"
for p in $(sed -n 's/^ *need [^ ]* \([a-z0-9.+-]*\).*/\1/p' "$source/scripts/setup.sh" | sort -u); do
    check "the README says what installs $p" grep -q "[ (]$p[,;). ]" "$tmp/setup"
done
finish
