#!/bin/sh
# The build's scripts stop at the first step that fails, with one line on
# stderr, and write nothing outside their own folders: with TMPDIR a folder
# that is not there, or a file; the release's texts in code page 437 with
# CR LF line ends within 79 columns, or the build stopped at the line that
# cannot be.
# scripts_cli.sh SCRIPTS: the scripts' folder.
scripts=$(cd "$1" && pwd)
tool=scripts
. "$(dirname "$0")/cli_harness.sh"

mkdir "$tmp/dos" "$tmp/cwd"
for program in VIDPROBE VPCAPT SCRPLAY SCRDUMP BENCH; do : >"$tmp/dos/$program.COM"; done
: >"$tmp/file"

# ---- no temporary folder ----------------------------------------------------------
# Status 1 and mktemp's one line, nothing printed, nothing written in the
# current folder, and no zip.
for tmpdir in "$tmp/none" "$tmp/file"; do
    for command in "run_in_dosbox.sh $tmp/dos /bin/false svga_s3" \
                   "run_bench.sh $tmp/dos 20000" \
                   "make_dist.sh $tmp/dos $tmp/zip/VIDPROBE.ZIP 1.0 2024-01-01 site"; do
        tool_run() { (cd "$tmp/cwd" && TMPDIR=$tmpdir timeout 20 sh "$scripts"/$command); }
        expect_error 1
        check "${command%% *} with TMPDIR=$tmpdir: nothing written" \
            [ -z "$(ls -A "$tmp/cwd")" -a ! -e "$tmp/zip" -a ! -e "$tmp/none" ]
    done
done
tool_run() { timeout 20 sh "$scripts/dos_text.sh" "$@"; }

# ---- the release's texts ------------------------------------------------------------
# expect_text IN OUT: IN converted is OUT exactly (printf forms).
expect_text() {
    printf "$1" >"$tmp/in.txt"
    rm -f "$tmp/out.txt"
    expect_status 0 "$tmp/in.txt" "$tmp/out.txt"
    printf "$2" >"$tmp/want.txt"
    check "'$1' in code page 437 is '$2'" cmp -s "$tmp/out.txt" "$tmp/want.txt"
}
expect_text 'one\ntwo\n' 'one\r\ntwo\r\n'
expect_text 'a checkout\r\nwith CR LF\r\n' 'a checkout\r\nwith CR LF\r\n'
expect_text 'no line end\nat the end' 'no line end\r\nat the end\r\n'
expect_text '\342\225\224\303\251\n' '\311\202\r\n' # ╔é
expect_text '' ''

# expect_refused TEXT LINE: status 65, the one line naming the file and LINE, no output.
expect_refused() {
    printf "$1" >"$tmp/in.txt"
    rm -f "$tmp/out.txt"
    expect_error 65 "$tmp/in.txt" "$tmp/out.txt" docs/manual.txt
    check "'$1': the line names the file and the line: $(cat "$tmp/err")" \
        [ "$(cat "$tmp/err")" = "dos_text: docs/manual.txt $2" ]
    check "'$1': nothing written" [ ! -e "$tmp/out.txt" -a ! -e "$tmp/out.txt.cp437" ]
}
expect_refused 'one\ntwo \342\202\254 three\n' 'line 2: a character that code page 437 lacks'  # €
expect_refused 'one\ntwo\n\377\n' 'line 3: bytes that are not UTF-8'
expect_refused 'one\n\303' 'line 2: bytes that are not UTF-8'  # cut in a character
expect_refused "one\n$(printf '%080d' 0)\n" 'line 2: 80 columns, more than 79'  # wraps on a DOS screen
expect_error 66 "$tmp/missing.txt" "$tmp/out.txt"

# The package description from DIST_SITE: make dist stops, no zip made.
tool_run() { timeout 20 sh "$scripts/make_dist.sh" "$@"; }
expect_error 65 "$tmp/dos" "$tmp/zip/VIDPROBE.ZIP" 1.0 2024-01-01 'Zürich € mirror'
check "a site that code page 437 lacks: named, $(cat "$tmp/err")" \
    grep -q '^dos_text: [^ ]* (.*DIST_SITE.*) line [0-9]*: a character that code page 437 lacks$' "$tmp/err"
check "a site that code page 437 lacks: no zip" [ ! -e "$tmp/zip/VIDPROBE.ZIP" ]

finish
