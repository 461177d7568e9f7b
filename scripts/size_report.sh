#!/bin/sh
# The size of VIDPROBE.COM against its goal, and where the bytes of its
# image go: each object's share and each function's (or data object's).
# After link-time optimisation one function holds code of many sources, so
# an object's code is counted instruction by instruction from the line
# table: an instruction counts for the source file of the innermost function
# it comes from, a header's inline function counting for the file that
# uses it.  Data counts for the object that defines its symbol.
# Usage: size_report.sh COM IMAGE ELF OBJECT...  (an object is named by
# its source: CMake builds SOURCE into TARGET.dir/SOURCE.o).
set -eu
# 4096 bytes, and 512 more for the 8086 path that answers on an older processor.
GOAL=4096
LIMIT=4608
com="$1"; image="$2"; elf="$3"; shift 3
work=$(mktemp -d) || exit # mktemp's line says why (TMPDIR, say)
trap 'rm -rf "$work"' EXIT

packed=$(wc -c <"$com")
unpacked=$(wc -c <"$image")
to_go() { [ "$1" -le "$2" ] && echo "met" || echo "$(($1 - $2)) bytes to go"; }
printf '%s: %d bytes packed; goal %d, %d with the 8086 path (%s)\n' "$com" "$packed" "$GOAL" "$LIMIT" \
    "$(to_go "$packed" "$LIMIT")"
data="${com%.COM}.lz"
[ -f "$data" ] && printf '  the 8086 unpacking stub %d bytes, the packed image %d\n' "$((packed - $(wc -c <"$data")))" "$(wc -c <"$data")"
printf '%s: %d bytes, the image that the unpacking stub restores\n' "$image" "$unpacked"
size -A "$elf" | awk '$1 ~ /^[.](text|rodata|data|bss)$/ { printf "  %-8s %6d%s\n", $1, $2, $1 == ".bss" ? " (not in the image)" : "" }'
echo

# "symbol object" for every symbol the objects define.
for o in "$@"; do
    name=$(echo "${o#*.dir/}" | sed 's/[.]\(cpp\|S\|asm\)[.]o$/.o/')
    objdump -t "$o" | awk -v o="$name" '$NF != "" && / [.](text|data|rodata|bss|startup)/ { print $NF, o }'
done | sort -u -k1,1 >"$work/owners"

# "size kind name object" for every sized symbol; kind is code, data or bss.
nm -S -t d --size-sort "$elf" | awk 'NF == 4 { print $2, $3, $4 }' | sort -k3,3 |
    join -1 3 -2 1 -a 1 -e '?' -o 1.1,1.2,1.3,2.2 - "$work/owners" |
    awk '{ kind = $2 ~ /[tT]/ ? "code" : $2 ~ /[bB]/ ? "bss" : "data"; print $1 + 0, kind, $3, $4 }' |
    sort -k1,1nr >"$work/symbols"

# "address bytes function" for every line of the disassembly, then the
# chain of source files of each address (innermost first).
objdump -d -M i8086 -j .text "$elf" | awk -F'\t' '
    /^[0-9a-f]+ <.*>:$/ { f = $0; sub(/^[^<]*</, "", f); sub(/>:$/, "", f) }
    /^ +[0-9a-f]+:\t/ { a = $1; sub(/^ +/, "", a); sub(/:$/, "", a); print "0x" a, split($2, b, " "), f }' >"$work/code"
cut -d' ' -f1 "$work/code" | addr2line -i -a -e "$elf" >"$work/lines"

awk -v root="$(pwd)/" '
    FILENAME == ARGV[1] { owner[$1] = $2; next }
    FILENAME == ARGV[2] {
        if ($1 ~ /^0x/) { at = $1; sub(/^0x0*/, "", at); next }
        file = $0; sub(/:[0-9?]+( .*)?$/, "", file); sub("^" root, "", file); sub(/^[.]\//, "", file)
        if (!(at in source) && file ~ /[.](cpp|S|asm)$/) source[at] = file
        next
    }
    {
        a = $1; sub(/^0x/, "", a)
        o = a in source ? source[a] : ($3 in owner ? owner[$3] : "?")
        sub(/[.](cpp|S|asm)$/, ".o", o)
        print o, $2
    }' "$work/owners" "$work/lines" "$work/code" >"$work/code_by_object"

printf '%-36s %7s %7s %7s %7s\n' object code data share bss
awk -v image="$unpacked" '
    FILENAME == ARGV[1] { code[$1] += $2; all += $2; seen[$1] = 1; next }
    $2 == "bss" { bss[$4] += $1; seen[$4] = 1; next }
    $2 == "data" { data[$4] += $1; all += $1; seen[$4] = 1 }
    END {
        for (o in seen)
            printf "%-36s %7d %7d %6.1f%% %7d\n", o, code[o], data[o], 100 * (code[o] + data[o]) / image, bss[o]
        printf "%-36s %15d %6.1f%%\n", "(string literals, padding)", image - all, 100 * (image - all) / image
    }' "$work/code_by_object" "$work/symbols" | sort -k4,4nr
echo
printf '%-56s %6s %7s  %s\n' "function or data (after inlining)" bytes share object
while read -r bytes kind name object; do
    [ "$kind" = bss ] && continue
    printf '%-56.56s %6d %6.1f%%  %s\n' "$(echo "$name" | c++filt)" "$bytes" \
        "$(awk -v b="$bytes" -v i="$unpacked" 'BEGIN { printf "%.1f", 100 * b / i }')" "$object"
done <"$work/symbols"
