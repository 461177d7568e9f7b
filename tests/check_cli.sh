#!/bin/sh
# make check with one test broken: every suite still runs, the summary names
# the failed test by suite and name, and make check fails; with nothing
# broken it passes.  The suites are stand-ins, each a real ctest run of a
# small test list, that a copy of the Makefile includes and its check runs
# (CHECK_SUITES).  check_cli.sh SOURCE-DIR
tool=make
source="$1"
. "$(dirname "$0")/support/cli_harness.sh"
mkdir -p "$tmp/tree/scripts"
cp "$source/scripts/check_summary.sh" "$tmp/tree/scripts/"
{ cat "$source/Makefile"; echo "include $tmp/suites.mk"; } >"$tmp/tree/Makefile"
# Not the make running this test: its settings and job slots stay its own.
tool_run() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL timeout 60 make -s --no-print-directory -C "$tmp/tree" "$@"; }

# tests NAME LINE...: a ctest folder of its own, one add_test line each.
tests() {
    mkdir -p "$tmp/$1"
    name=$1; shift
    printf '%s\n' "$@" >"$tmp/$name/CTestTestfile.cmake"
}
tests good 'add_test(Screen.Writes true)' 'add_test(Screen.Clears true)'
tests broken 'add_test(Probe.FindsVga true)' 'add_test(Probe.FindsEga false)' \
    'add_test(Probe.Later sh -c "echo x.cpp:1: Skipped; echo no VGA here; exit 77")' \
    'set_tests_properties(Probe.Later PROPERTIES SKIP_RETURN_CODE 77)'
cat >"$tmp/suites.mk" <<MAKE
# Each stand-in writes its JUnit file where make check's summary reads it.
suite-%:
	@ctest --test-dir $tmp/\$* --output-junit \$(RESULTS)/\$@.xml >/dev/null
# One suite, two ctest runs: the second is named by its file's part.
suite-twice:
	@ctest --test-dir $tmp/good --output-junit \$(RESULTS)/\$@.xml >/dev/null
	@ctest --test-dir $tmp/broken --output-junit \$(RESULTS)/\$@.sanitized.xml >/dev/null
no-build:
	@echo "no-build: a compile error" >&2; exit 2
MAKE

expect_status 2 check CHECK_SUITES="suite-good suite-broken no-build dos-check-stand-in suite-good"
check "the failed test named with its suite, got: $(cat "$tmp/out")" grep -qx 'failed in suite-broken: Probe.FindsEga' "$tmp/out"
check "a suite that never reached its tests named" \
    grep -qx 'failed in no-build: no test ran, make no-build stopped first (status 2)' "$tmp/out"
check "every suite ran, the last ones too, and skips give their reason" grep -qx \
    'suite-good 2, suite-broken 1, no-build not run, dos-check-stand-in not run, suite-good 2; skipped: 1 in suite-broken: no VGA here' "$tmp/out"
check "the counts on the last line" sh -c "tail -n 1 '$tmp/out' | grep -qx 'check: 5 passed, 3 failed, 1 skipped'"

expect_status 2 check CHECK_SUITES="suite-twice"
check "a failure in a suite's second run named with its part" \
    grep -qx 'failed in suite-twice sanitized: Probe.FindsEga' "$tmp/out"
check "each run of the suite counted apart, and no 'every test passed' line" sh -c \
    "grep -qx 'suite-twice 2, suite-twice sanitized 1; skipped: 1 in suite-twice sanitized: no VGA here' '$tmp/out' &&
    ! grep -q 'every test passed' '$tmp/out'"

expect_status 0 check CHECK_SUITES="suite-good suite-good"
check "nothing failed, nothing named" sh -c "! grep -q '^failed' '$tmp/out'"
check "the counts of a clean run" sh -c "tail -n 1 '$tmp/out' | grep -qx 'check: 4 passed, 0 failed, 0 skipped'"
finish
