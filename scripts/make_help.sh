#!/bin/sh
# make_help.sh GUIDE: the targets and the settings of make, one line each,
# from the two tables of the guide's "Make targets" (docs/DEVELOPING.md),
# which are their one description.
awk '
    /^## / { inside = ($0 == "## Make targets"); next }
    !inside || !/^\| `/ { next }
    {
        n = split($0, cell, /[ ]*\|[ ]*/)
        for (i = 2; i < n; ++i) gsub(/`/, "", cell[i])
        if (cell[2] ~ /^make /) {
            printf "  %-24s %s\n", cell[2], cell[3]
        } else {
            if (!settings++) printf "\nsettings, as in make run MACHINE=ega:\n"
            printf "  %-24s %s\n", cell[2] " (" cell[3] ")", cell[4]
        }
    }' "$1"
