#!/bin/sh
# dist.sh BUILD JOBS: make dist, the release BUILD/dist/VIDPROBE.ZIP.  Its
# settings come from the environment:
#   DIST_SITE   the project's address, which the manual and the package
#               description give; a release must give it
#   DIST_TEST=1 a test build: without DIST_SITE, a placeholder stands there
#   DIST_DATE   the release's date, YYYY-MM-DD (default: the commit's)
#   DIST_DIRTY=1  release the last commit while the checkout has changes
#
# In a git checkout the release is its last commit: git archive exports it
# into BUILD/dist/vidprobe/, and that tree's own make dist builds the
# programs and packs them with its texts and its files, so that nothing of
# the checkout but the commit reaches the zip.  A checkout with changes or
# untracked files is refused unless DIST_DIRTY=1.  Anywhere else (that
# export, or a tree unpacked from SOURCES.ZIP) it builds and packs the tree
# itself, dated by the commit that scripts/release_commit names.
#
# A refusal is one line on stderr, before anything is built: status 64 for a
# setting, 65 for a tree with changes or without a date, 66 for a checkout
# without a commit.
set -eu
build="$1"; jobs="$2"
here=$(cd "$(dirname "$0")/.." && pwd)
dist="$build/dist"
EXIT_USAGE=64 # runtime/sysexits.h
EXIT_DATA_ERROR=65
EXIT_NO_INPUT=66
TEST_SITE="(none: a test build, not a release)"
SITE_WIDTH=63 # what the package description's line leaves of 79 columns

refuse() { # status line
    echo "make dist: $2" >&2
    exit "$1"
}

site="${DIST_SITE:-}"; test_build="${DIST_TEST:-}"; date="${DIST_DATE:-}"; dirty="${DIST_DIRTY:-}"
yes_or_no() { # name value
    case "$2" in ''|1) ;; *) refuse $EXIT_USAGE "$1 is 1 or not given, not '$2'" ;; esac
}
yes_or_no DIST_TEST "$test_build"
yes_or_no DIST_DIRTY "$dirty"
if [ -z "$site" ]; then
    [ "$test_build" = 1 ] || refuse $EXIT_USAGE \
        "a release gives the project's address: DIST_SITE=https://... (DIST_TEST=1 for a test build)"
    site="$TEST_SITE"
fi
case "$site" in
    *[[:cntrl:]]*) refuse $EXIT_USAGE "DIST_SITE holds a control character (a tab, a line end)" ;;
esac
[ ${#site} -le $SITE_WIDTH ] ||
    refuse $EXIT_USAGE "DIST_SITE is ${#site} characters, more than the $SITE_WIDTH the package description has room for"
if [ -n "$date" ]; then
    case "$date" in
        [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]) ;;
        *) refuse $EXIT_USAGE "DIST_DATE '$date' is not a date YYYY-MM-DD" ;;
    esac
    [ "$(date -u -d "$date" +%F 2>/dev/null)" = "$date" ] ||
        refuse $EXIT_USAGE "DIST_DATE '$date' is no day of the calendar"
    year=${date%%-*}
    [ "$year" -ge 1980 ] && [ "$year" -le 2107 ] ||
        refuse $EXIT_USAGE "DIST_DATE '$date' is outside the years a DOS date holds (1980 to 2107)"
fi

# ---- a checkout: its last commit, made in an export of it ---------------------------

if [ -e "$here/.git" ]; then
    unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
    git -C "$here" rev-parse -q --verify 'HEAD^{commit}' >/dev/null ||
        refuse $EXIT_NO_INPUT "the checkout has no commit to release"
    changes=$(git -C "$here" --no-optional-locks status --porcelain --untracked-files=normal --ignore-submodules=none)
    if [ -n "$changes" ]; then
        count=$(printf '%s\n' "$changes" | wc -l)
        which=$(printf '%s\n' "$changes" | head -n 1 | cut -c 4-)
        [ "$count" = 1 ] || which="$which and $((count - 1)) more"
        [ "$dirty" = 1 ] || refuse $EXIT_DATA_ERROR \
            "the checkout differs from its last commit ($which): commit, or DIST_DIRTY=1 to release the commit as it is"
        echo "make dist: the last commit, without what differs from it ($which), as DIST_DIRTY=1 asks"
    fi
    commit=$(git -C "$here" rev-parse --short HEAD)
    [ -n "$date" ] || date=$(git -C "$here" log -1 --format=%cs HEAD)

    tree="$dist/vidprobe"
    rm -rf "$tree" "$dist/VIDPROBE.ZIP"
    mkdir -p "$tree"
    git -C "$here" archive --format=tar -o "$dist/commit.tar" HEAD
    tar -x -m --no-same-owner -f "$dist/commit.tar" -C "$tree"
    rm "$dist/commit.tar"
    echo "  ZIP     $dist/VIDPROBE.ZIP (commit $commit of $date)"
    # A make of the export's own: none of this make's flags or settings
    # but those given here.
    if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$tree" dist JOBS="$jobs" DIST_DATE="$date" \
        DIST_SITE="$site" >"$dist/make.log" 2>&1 </dev/null; then
        tail -n 20 "$dist/make.log" >&2
        echo "make dist: the release did not build in $tree (its messages: $dist/make.log)" >&2
        exit 1
    fi
    cp "$tree/build/dist/VIDPROBE.ZIP" "$dist/VIDPROBE.ZIP"
    exit 0
fi

# ---- any other tree: this one ---------------------------------------------------------

if [ -z "$date" ]; then
    date=$(sed -n 's/^[0-9a-f]\{40,64\} \([0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\)$/\1/p' "$here/scripts/release_commit" 2>/dev/null)
    [ -n "$date" ] || refuse $EXIT_DATA_ERROR \
        "this tree is no git checkout nor a release's sources (scripts/release_commit names no commit): give DIST_DATE"
fi
rm -f "$dist/VIDPROBE.ZIP"
make -s --no-print-directory -C "$here" "$build/CMakeCache.txt"
version=$(sed -n 's/^constexpr double VIDPROBE_VERSION = \([0-9.]*\);$/\1/p' "$here/app/version.h")
cmake --build "$build" -j "$jobs" --target VIDPROBE.COM VPCAPT.COM SCRPLAY.COM >"$build/dist.log" 2>&1 || {
    tail -n 20 "$build/dist.log" >&2
    echo "make dist: the programs did not build (the messages: $build/dist.log)" >&2
    exit 1
}
echo "  ZIP     $dist/VIDPROBE.ZIP"
sh "$here/scripts/make_dist.sh" "$build/dos" "$dist/VIDPROBE.ZIP" "$version" "$date" "$site"
