#!/bin/sh
# The size of a DOS program and of each object's code and data.
com="$1"; shift
printf '%s: %d bytes\n\n' "$com" "$(wc -c <"$com")"
printf '%-40s %8s %8s %8s\n' object text data bss
for o in "$@"; do
    size -A "$o" | awk -v name="$o" '
        $1 ~ /^\.text|^\.startup/ { t += $2 }
        $1 ~ /^\.rodata|^\.data/ { d += $2 }
        $1 ~ /^\.bss/ { b += $2 }
        END { printf "%-40s %8d %8d %8d\n", name, t, d, b }'
done
echo
echo "(object sizes are before unused sections are dropped at link time)"
