#!/bin/sh
# check_summary.sh RESULTS SUITE...: the lines that make check ends with,
# from what each suite (a make target) left in RESULTS: SUITE.status, the
# status make gave it, and SUITE.xml, the JUnit file of its ctest run
# (SUITE.PART.xml for a further run, as in the sanitized build).
# First one line for each failed test (its suite and its name) and for
# each suite that failed without a test to show for it; then how many tests
# passed in each suite and what was skipped and why (the reason each
# skipped GoogleTest gave); last the counts.  Exit status 1 when anything
# failed.
results="$1"; shift

# The name a suite goes by in the summary.
suite_name() {
    case "$1" in
        test) echo unit ;;
        sanitize) echo sanitized ;;
        dosbox-test) echo DOSBox ;;
        firmware-test) echo "QEMU and Bochs" ;;
        dosboxx-test) echo DOSBox-X ;;
        pictures-test) echo pictures ;;
        *) echo "$1" ;;
    esac
}

# The count of a JUnit file's testsuite element: count FILE NAME.
count() {
    sed -n "s/^[[:space:]]*$2=\"\([0-9]*\)\".*/\1/p" "$1" | head -1
}

# The name of each failed test case of a JUnit file, without the parameter
# that GoogleTest adds ("  # GetParam() = ...").
failed_tests() {
    sed -n 's/.*<testcase name="\([^"]*\)".* status="fail".*/\1/p' "$1" |
        sed -e 's/  # .*//' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g'
}

nl='
'
line=""; checks=""; failures=""
passed=0; failed=0; skipped=0; reasons=""
for suite in "$@"; do
    name=$(suite_name "$suite")
    status=$(cat "$results/$suite.status" 2>/dev/null || echo "not run")
    # Its JUnit files: SUITE.xml, and SUITE.PART.xml for each further ctest
    # run it makes (PART names it in the summary, as "sanitized").
    found=""; suite_fails=0
    for file in "$results/$suite.xml" "$results/$suite".*.xml; do
        [ -f "$file" ] || continue
        found=1
        part=$name
        case "${file##*/}" in "$suite".*.xml) part="$name $(basename "$file" .xml | sed 's/.*\.//')" ;; esac
        tests=$(count "$file" tests); fails=$(count "$file" failures); skips=$(count "$file" skipped)
        ok=$((tests - fails - skips))
        passed=$((passed + ok)); failed=$((failed + fails)); skipped=$((skipped + skips))
        suite_fails=$((suite_fails + fails))
        line="$line${line:+, }$part $ok"
        names=$(failed_tests "$file")
        [ -n "$names" ] && failures="$failures$(echo "$names" | awk -v s="$part" '{ print "failed in " s ": " $0 }')$nl"
        [ "$skips" != 0 ] && reasons="$reasons${reasons:+; }$(awk -v suite="$part" '
            prev ~ /: Skipped$/ { n[$0]++ } { prev = $0 }
            END { for (r in n) printf "%s%d in %s: %s", (k++ ? "; " : ""), n[r], suite, r }' "$file")"
    done
    if [ -z "$found" ]; then
        # A suite of checks without tests (dos-check), or one whose tests
        # never ran: its build, say, failed.
        if [ "$suite" = dos-check ]; then
            [ "$status" = 0 ] && checks="; the DOS image checks passed" || checks="; the DOS image checks failed"
        fi
        if [ "$status" != 0 ]; then
            failed=$((failed + 1))
            if [ "$suite" = dos-check ]; then
                failures="${failures}failed in $name: make $suite (status $status)$nl"
            else
                failures="${failures}failed in $name: no test ran, make $suite stopped first (status $status)$nl"
                line="$line${line:+, }$name not run"
            fi
        fi
        continue
    fi
    if [ "$status" != 0 ] && [ "$suite_fails" = 0 ]; then
        failed=$((failed + 1))
        failures="${failures}failed in $name: make $suite (status $status) with every test passed$nl"
    fi
done
# The counts stand alone on the last line, in the plain form that CI reads;
# the line before it says which suites they come from and why any were skipped.
printf '%s' "$failures"
details="$line$checks"
[ -n "$reasons" ] && details="$details; skipped: $reasons"
echo "$details"
echo "check: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
