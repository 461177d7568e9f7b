# What the command-line tests share (sourced after setting `tool`, the
# command under test): a scratch folder, the count of checks, a run of the
# tool with its status and its two outputs kept, the checks of a status and
# of an error's one line, and the summary that ends the test.  A test
# touches no path outside its folder: a full disk and an endless file are
# links there, $tmp/full and $tmp/zero.
passes=0
failures=0
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
ln -s /dev/full "$tmp/full"
ln -s /dev/zero "$tmp/zero"

pass() { passes=$((passes + 1)); }
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }

# A description, then a shell test.
check() {
    what="$1"; shift
    if "$@"; then pass; else fail "$what"; fi
}

# How the tool is started (a hung tool fails its check instead of the whole
# test); a test that starts it otherwise redefines this.
tool_run() { timeout 20 "$tool" "$@"; }

# The tool with the arguments, reading nothing, its outputs in $tmp/out and
# $tmp/err and its exit status in $status.
run() {
    tool_run "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
    status=$?
}

expect_status() {
    want=$1; shift
    run "$@"
    if [ "$status" = "$want" ]; then pass; else fail "$(basename "$tool") $* -> $status, wanted $want"; cat "$tmp/err"; fi
}

# The status, one line on stderr and nothing on stdout: a tool's own error.
expect_error() {
    want=$1; shift
    expect_status "$want" "$@"
    if [ "$(wc -l <"$tmp/err")" = 1 ] && [ ! -s "$tmp/out" ]; then pass; else
        fail "$(basename "$tool") $*: wanted one line on stderr and nothing on stdout"; cat "$tmp/err"; fi
}

# The tool's product onto a full disk: 74 and one line on stderr.
expect_full_output() {
    tool_run "$@" >"$tmp/full" 2>"$tmp/err" </dev/null
    status=$?
    if [ "$status" = 74 ] && [ "$(wc -l <"$tmp/err")" = 1 ]; then pass; else
        fail "$(basename "$tool") $* onto a full disk -> $status, wanted 74 and one line on stderr"; cat "$tmp/err"; fi
}

finish() {
    echo "$passes passed, $failures failed"
    [ "$failures" = 0 ]
}
