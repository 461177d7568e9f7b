#!/bin/sh
# make dist in a git checkout releases its last commit and nothing else.
# The checkout is a copy of this tree, committed with files whose names git
# quotes or that end in a blank, and a link to a file outside it: the
# release's sources are the commit exactly, the link a link, every file
# dated by the commit.  An untracked or an edited file is refused with one
# line, and DIST_DIRTY=1 then makes the zip made before, byte for byte.  A
# bad setting is refused before anything is built.
# dist_commit.sh SOURCE-DIR
source="$1"
tool=make
. "$(dirname "$0")/cli_harness.sh"
tree="$tmp/tree"
zip="$tree/build/dist/VIDPROBE.ZIP"
tool_run() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL timeout 600 make -s --no-print-directory -C "$tree" dist "$@"; }

# Make's failure with the status of make dist, nothing on stdout, and one
# line of make dist's own on stderr (beside make's) that names WORDS.
expect_refused() { # status words setting...
    code=$1; words=$2; shift 2
    expect_status 2 "$@"
    grep -v '^make: \*\*\*' "$tmp/err" >"$tmp/said"
    check "make dist $*: one line that names $words, got: $(cat "$tmp/said")" \
        sh -c "[ \$(wc -l <'$tmp/said') = 1 ] && grep -q '^make dist: .*$words' '$tmp/said' && [ ! -s '$tmp/out' ]"
    check "make dist $*: status $code" grep -q "^make: \*\*\* .* Error $code\$" "$tmp/err"
}

# ---- a tree that is no checkout -------------------------------------------------------
mkdir "$tree"
(cd "$source" && find . \( -path ./.git -o -path ./build -o -path ./scripts/dosboxx/node_modules \) -prune -o ! -type d -print0 |
    tar -c --null -T - -f -) | tar -x -f - -C "$tree"
long_site="https://$(printf '%060d' 0).example"
expect_refused 64 DIST_SITE
expect_refused 64 DIST_TEST DIST_TEST=yes
expect_refused 64 DIST_SITE DIST_SITE="$long_site"
expect_refused 64 DIST_SITE DIST_SITE="$(printf 'a\tb')"
expect_refused 64 DIST_DATE DIST_TEST=1 DIST_DATE=2024-02-30
expect_refused 64 DIST_DATE DIST_TEST=1 DIST_DATE=1979-12-31
# Copied without git, it knows no commit and so no date.
expect_refused 65 DIST_DATE DIST_TEST=1
check "nothing built for a refused setting" [ ! -e "$tree/build" ]

# ---- the checkout ---------------------------------------------------------------------
odd="$tree/odd"
mkdir "$odd"
for name in "caf$(printf '\303\251').txt" 'qu"ote' "ta$(printf '\t')b" 'back\slash' 'trail '; do
    printf '%s\n' "$name" >"$odd/$name"
done
echo "not the project's" >"$tmp/outside.txt"
ln -s "$tmp/outside.txt" "$odd/outside"
git -C "$tree" init -q && git -C "$tree" add -A &&
    GIT_COMMITTER_DATE=2031-05-06T12:00:00Z git -C "$tree" -c user.name=VIDPROBE -c user.email=vidprobe@example.invalid \
        commit -q -m 'a release' ||
    { fail "cannot commit the copy in $tree"; finish; exit; }

expect_status 0 DIST_TEST=1
check "it says which commit: $(cat "$tmp/out")" grep -q "commit $(git -C "$tree" rev-parse --short HEAD) of 2031-05-06" "$tmp/out"
cp "$zip" "$tmp/first.zip"
# (-^: a tab in a name stays a tab.)
unzip -q "$zip" -d "$tmp/release" && unzip -q -^ "$tmp/release/SOURCE/VIDPROBE/SOURCES.ZIP" -d "$tmp/unpacked"
mkdir "$tmp/commit"
git -C "$tree" archive HEAD | tar -x -m -f - -C "$tmp/commit"
check "SOURCES.ZIP holds the commit, every name as it is: $(diff -r --no-dereference "$tmp/commit" "$tmp/unpacked/vidprobe" 2>&1 | head -5)" \
    diff -r --no-dereference "$tmp/commit" "$tmp/unpacked/vidprobe"
check "the link to a file outside is a link, not that file" \
    [ -L "$tmp/unpacked/vidprobe/odd/outside" -a "$(readlink "$tmp/unpacked/vidprobe/odd/outside")" = "$tmp/outside.txt" ]
check "the package's date is the commit's" grep -q "^Entered-date: *2031-05-06" "$tmp/release/APPINFO/VIDPROBE.LSM"
dates=$(zipinfo -T "$tmp/release/SOURCE/VIDPROBE/SOURCES.ZIP" | awk '/^[-dl]/ { print substr($(NF-1), 1, 8) }' | sort -u)
check "every source dated by the commit, got: $dates" [ "$dates" = 20310506 ]

echo "notes of my own" >"$tree/mynotes.txt"
expect_refused 65 mynotes.txt DIST_TEST=1
rm "$tree/mynotes.txt"
echo "an edit" >>"$tree/docs/vidprobe.txt"
expect_refused 65 docs/vidprobe.txt DIST_TEST=1
check "a refused make dist leaves the zip as it was" cmp -s "$zip" "$tmp/first.zip"

echo "notes of my own" >"$tree/mynotes.txt"
expect_status 0 DIST_TEST=1 DIST_DIRTY=1
check "DIST_DIRTY=1 says what it leaves out: $(head -1 "$tmp/out")" grep -q 'docs/vidprobe.txt and 1 more' "$tmp/out"
check "made again from the same commit, the same zip, without the edit and the notes" cmp -s "$zip" "$tmp/first.zip"
finish
