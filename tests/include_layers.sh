#!/bin/sh
# Each folder includes only the folders its rule names, so that a lower
# layer never includes a higher one.  A rule is a folder, then the folders
# whose headers it may include; a subfolder with a rule of its own follows
# that one.  An include outside its rule is named with its line, and so is
# a folder that includes others but has no rule.
cd "$1" || exit 1
RULES='
machine        machine
machine/host   machine sim
runtime        machine runtime
sim            machine sim
probe          machine probe runtime
screen         machine runtime screen
app            app machine probe runtime
capture        capture machine probe runtime
player         machine player runtime screen
kit            machine probe runtime screen
bench          bench machine runtime screen
packer         packer runtime
tools          app capture machine player probe runtime screen sim tools
tests          app capture machine packer player probe runtime screen sim tests tools
'
ruled=$(echo "$RULES" | awk 'NF { print $1 }')

# A folder's includes of a folder's header, as "file:line:text", in its C++
# sources (not the examples of its texts), leaving out its subfolders that
# have rules of their own.
includes() {
    lines=$(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$1")
    for sub in $ruled; do
        case "$sub" in
        "$1"/*) lines=$(echo "$lines" | grep -v "^$sub/") ;;
        esac
    done
    echo "$lines" | grep -v '^$'
}

# The folder that an include line names.
included_folder() { echo "$1" | sed -E 's/^[^:]*:[0-9]+:[^"]*"([^"/]+)\/.*/\1/'; }

breaks=$(echo "$RULES" | while read -r folder allowed; do
    [ -n "$folder" ] && [ -d "$folder" ] || continue
    includes "$folder" | while IFS= read -r line; do
        included=$(included_folder "$line")
        case " $allowed " in
        *" $included "*) ;;
        *) printf '%s\n%s\n' "$folder/ includes $included/, which its rule does not name:" "$line" ;;
        esac
    done
done)

# A folder without a rule; a build tree inside the source (build/) needs none.
for dir in */; do
    dir=${dir%/}
    if ! echo "$ruled" | grep -qx "$dir" && [ ! -f "$dir/CMakeCache.txt" ] && [ -n "$(includes "$dir")" ]; then
        breaks="$breaks
$dir/ includes other folders but has no rule"
    fi
done

breaks=$(echo "$breaks" | grep -v '^$')
[ -z "$breaks" ] && exit 0
echo "$breaks"
exit 1
