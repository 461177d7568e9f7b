#!/bin/sh
# make_help.sh DOC: make help, the targets and the settings of make from the
# two tables of the section "Make targets" in the Markdown file DOC
# (docs/DEVELOPING.md), which are their one description; each description
# wrapped within 79 columns beside its name.
LC_ALL=C.UTF-8 awk '
    function print_row(name, text,    n, word, i, line, indent) {
        indent = sprintf("%27s", "")
        line = sprintf("  %-24s", name)
        if (length(line) > 26) { print line; line = indent } else line = line " "
        n = split(text, word, / +/)
        for (i = 1; i <= n; ++i) {
            if (line != indent && length(line) + 1 + length(word[i]) > 79) { print line; line = indent }
            line = line (line ~ / $/ ? "" : " ") word[i]
        }
        print line
    }
    /^## / { inside = ($0 == "## Make targets"); next }
    !inside || !/^\| `/ { next }
    {
        n = split($0, cell, /[ ]*\|[ ]*/)
        for (i = 2; i < n; ++i) gsub(/`/, "", cell[i])
        if (cell[2] ~ /^make /) {
            print_row(cell[2], cell[3])
        } else {
            if (!settings++) printf "\nsettings, as in make run MACHINE=ega:\n"
            print_row(cell[2] " (" cell[3] ")", cell[4])
        }
    }' "$1"
