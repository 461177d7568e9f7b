#!/bin/sh
# Checks a linked DOS program: no x87 instruction anywhere in its code (its
# on-demand part's too), and
# (with "title") the title's plain text nowhere in the file.
set -eu
elf="$1"
com="$2"
what="${3:-}"
sections="-j .text"
objdump -h "$elf" | grep -q ' [.]on_demand ' && sections="$sections -j .on_demand"
x87=$(objdump -d -M i8086 $sections "$elf" | awk -F'\t' 'NF >= 3 { print $3 }' |
      grep -E '^(f[a-z0-9]+|wait|fwait)( |$)' | sort -u)
if [ -n "$x87" ]; then
    echo "check_dos_image: x87 instructions in $elf:" >&2
    echo "$x87" >&2
    exit 1
fi
if [ "$what" = title ] && grep -q -a 'display adapter and Chinese system detector' "$com"; then
    echo "check_dos_image: the title's plain text is in $com" >&2
    exit 1
fi
size=$(wc -c <"$com")
echo "$com: $size bytes, no x87 instruction${what:+, title stored encoded}"
