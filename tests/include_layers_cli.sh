#!/bin/sh
# include_layers.sh on small trees: an include across a rule fails with the
# line named, one the rules allow passes.  include_layers_cli.sh RULES.SH
tool="$1"
. "$(dirname "$0")/cli_harness.sh"
tool_run() { sh "$tool" "$@"; }

# tree FOLDER INCLUDED: a tree whose FOLDER/part.cpp includes INCLUDED/part.h.
tree() {
    rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/$1" "$tmp/tree/$2"
    printf '#include "%s/part.h"\n' "$2" >"$tmp/tree/$1/part.cpp"
}

for pair in "runtime sim" "runtime app" "machine runtime" "sim player" "sim screen" "capture screen" "machine/dos sim"; do
    set -- $pair
    tree "$1" "$2"
    expect_status 1 "$tmp/tree"
    check "$1/ including $2/ is named with its line" grep -q "^$1/part.cpp:1:#include \"$2/part.h\"" "$tmp/out"
done
for pair in "runtime machine" "sim machine" "tools sim" "machine/host sim"; do
    set -- $pair
    tree "$1" "$2"
    expect_status 0 "$tmp/tree"
done
# A new folder must be given its rule.
tree extra machine
expect_status 1 "$tmp/tree"
check "a folder without a rule is named" grep -q "^extra/ includes other folders but has no rule" "$tmp/out"
finish
