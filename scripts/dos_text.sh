#!/bin/sh
# dos_text.sh FROM TO [NAME]: a UTF-8 text as DOS reads one, in code page
# 437 with CR LF line ends: a line that ends in CR LF already keeps one CR,
# and a last line without its end gets one.  A byte that is not UTF-8, a
# character that code page 437 lacks, or a line wider than the 79 columns
# that a DOS screen shows without wrapping, stops it with status 65 and one
# line naming NAME (FROM unless given) and the line; TO is then not written.
set -eu
from="$1"; to="$2"; name="${3:-$1}"

# The number of the first line that does not convert, and why.
first_bad_line() {
    n=0
    while IFS= read -r line || [ -n "$line" ]; do
        n=$((n + 1))
        if ! printf '%s\n' "$line" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
            echo "line $n: bytes that are not UTF-8"
            return
        fi
        if ! printf '%s\n' "$line" | iconv -f UTF-8 -t CP437 >/dev/null 2>&1; then
            echo "line $n: a character that code page 437 lacks"
            return
        fi
    done <"$from"
    echo "a character that code page 437 lacks"
}

if ! iconv -f UTF-8 -t CP437 "$from" >"$to.cp437" 2>/dev/null; then
    rm -f "$to.cp437"
    { [ -f "$from" ] && [ -r "$from" ]; } || { echo "dos_text: cannot read $name" >&2; exit 66; }
    echo "dos_text: $name $(first_bad_line)" >&2
    exit 65
fi
wide=$(LC_ALL=C awk '{ sub(/\r$/, "") } length($0) > 79 { print "line " NR ": " length($0) " columns"; exit }' "$to.cp437")
if [ -n "$wide" ]; then
    rm -f "$to.cp437"
    echo "dos_text: $name $wide, more than 79" >&2
    exit 65
fi
LC_ALL=C awk '{ sub(/\r$/, ""); printf "%s\r\n", $0 }' "$to.cp437" >"$to"
rm -f "$to.cp437"
