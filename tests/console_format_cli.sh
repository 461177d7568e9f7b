#!/bin/sh
# console_print's look at its format when the program is built: a format
# that holds only plain %s must come with one text for each, or the build
# fails naming the check; other formats build with any arguments.
# console_format_cli.sh SOURCE-DIR CXX
root="$1"
tool="$2"
. "$(dirname "$0")/cli_harness.sh"

# builds CALL: whether a source making that console_print call compiles.
builds() {
    printf '#include "runtime/console.h"\nvoid f(const char* t, int n) { (void)t; (void)n; %s; }\n' "$1" >"$tmp/call.cpp"
    "$tool" -std=c++20 -fsyntax-only -I "$root" "$tmp/call.cpp" >"$tmp/out" 2>"$tmp/err"
}

for call in 'console_print("plain\n")' 'console_print("%s and %s", t, t)' 'console_print("%d", n)' \
            'console_print("%5s", n)' 'console_print("%s%%", n)'; do
    check "$call builds" builds "$call"
done
for call in 'console_print("%s")' 'console_print("%s", n)' 'console_print("%s %s", t)' 'console_print("x", t)'; do
    if builds "$call"; then
        fail "$call builds"
    else
        check "$call names the check" grep -q format_needs_a_text_for_each_percent_s "$tmp/err"
    fi
done
finish
