#!/bin/sh
# Lower layers include nothing from higher ones.  Each rule below is a
# folder, then the folders whose headers it must not include; a break of
# one names the lines.  The C runtime sits on the machine services alone:
# the host start-up, which builds the simulated PC, is a host tool's.
cd "$1" || exit 1
status=0
while read -r folder higher; do
    [ -d "$folder" ] || continue
    for h in $higher; do
        lines=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$h/" "$folder")
        if [ -n "$lines" ]; then
            echo "$folder/ includes $h/:"
            echo "$lines"
            status=1
        fi
    done
done <<'RULES'
machine runtime app probe capture player tools
runtime sim app probe capture player screen tools
sim app probe capture player tools
RULES
exit $status
