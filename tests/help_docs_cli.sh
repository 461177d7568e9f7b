#!/bin/sh
# Each host tool's exit statuses, as its --help gives them, are what the
# developers' guide says: the guide's paragraphs that begin "Exit status:"
# are the tools' own, word for word (Markdown's backticks aside), one for
# each tool.  help_docs_cli.sh GUIDE TOOL...
guide="$1"; shift
tool="$1"
. "$(dirname "$0")/cli_harness.sh"

# The paragraphs of a text that begin "Exit status:", one line each, their
# blanks and line ends made one blank and their backticks dropped.
exit_paragraphs() {
    awk 'BEGIN { RS = "" } /^Exit status:/ { gsub(/`/, ""); gsub(/[ \t\n]+/, " "); print }' "$1"
}

exit_paragraphs "$guide" | sort >"$tmp/guide"
: >"$tmp/tools"
for tool in "$@"; do
    expect_status 0 --help
    exit_paragraphs "$tmp/out" >"$tmp/help"
    check "$(basename "$tool") --help gives its exit statuses in one paragraph" [ "$(wc -l <"$tmp/help")" = 1 ]
    check "$(basename "$guide") gives $(basename "$tool")'s exit statuses as its --help does: $(cat "$tmp/help")" \
        grep -qxF -f "$tmp/help" "$tmp/guide"
    cat "$tmp/help" >>"$tmp/tools"
done
sort "$tmp/tools" >"$tmp/told"
check "every exit status paragraph of $(basename "$guide") is a tool's: $(comm -23 "$tmp/guide" "$tmp/told")" \
    [ -z "$(comm -23 "$tmp/guide" "$tmp/told")" ]
finish
