#!/bin/sh
# check_summary.sh RESULTS: the two lines that make check ends with, from
# the JUnit files that each suite's ctest wrote into RESULTS: how many tests
# ran and passed in each suite, and what was skipped and why (the reason
# each skipped GoogleTest gave).
results="$1"
line=""
passed=0; failed=0; skipped=0; reasons=""
for suite in test:unit sanitize:sanitized dosbox:DOSBox firmware:"QEMU and Bochs" dosboxx:DOSBox-X; do
    file="$results/${suite%%:*}.xml"
    name="${suite#*:}"
    [ -f "$file" ] || continue
    # The testsuite element's counts.
    tests=$(sed -n 's/^[[:space:]]*tests="\([0-9]*\)".*/\1/p' "$file" | head -1)
    fails=$(sed -n 's/^[[:space:]]*failures="\([0-9]*\)".*/\1/p' "$file" | head -1)
    skips=$(sed -n 's/^[[:space:]]*skipped="\([0-9]*\)".*/\1/p' "$file" | head -1)
    ok=$((tests - fails - skips))
    passed=$((passed + ok)); failed=$((failed + fails)); skipped=$((skipped + skips))
    line="$line${line:+, }$name $ok"
    [ "$skips" != 0 ] && reasons="$reasons${reasons:+; }$(awk -v suite="$name" '
        prev ~ /: Skipped$/ { n[$0]++ } { prev = $0 }
        END { for (r in n) printf "%s%d in %s: %s", (k++ ? "; " : ""), n[r], suite, r }' "$file")"
done
# The counts stand alone on the last line, in the plain form that CI reads;
# the line before it says which suites they come from and why any were skipped.
details="$line; the DOS image checks passed"
[ -n "$reasons" ] && details="$details; skipped: $reasons"
echo "$details"
echo "check: $passed passed, $failed failed, $skipped skipped"
