#!/bin/sh
# Lower layers include nothing from higher ones.  Each rule below is a
# folder, then the folders whose headers it must not include; a break of
# one names the lines.
cd "$1" || exit 1
status=0
while read -r folder higher; do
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
sim app probe capture player tools
RULES
exit $status
