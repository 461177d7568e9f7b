#!/bin/sh
# What each size flag of machine/dos/flags.mk is worth today: VIDPROBE.COM
# built with all of DOS_SIZE_FLAGS, then with each one left out, then with
# each flag given on the command line added; VIDPROBE.COM's size and its
# stored image's of each build, and the difference from the first.  Builds go to
# build/study/ in parallel, each a build of its own with the size flags
# given to CMake.  Usage: scripts/flag_study.sh [candidate flag...]
set -eu
cd "$(dirname "$0")/.."
flags=$(make -s -f machine/dos/flags.mk -f - print-size-flags <<'MAKE'
print-size-flags: ; @echo $(DOS_SIZE_FLAGS)
MAKE
)
rm -rf build/study
mkdir -p build/study

# build NAME FLAGS: VIDPROBE.COM in build/study/NAME; prints "packed image".
build() {
    dir=build/study/$1
    if cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DDOS_SIZE_FLAGS="$2" >"$dir.log" 2>&1 &&
        cmake --build "$dir" --target VIDPROBE.COM >>"$dir.log" 2>&1; then
        echo "$(wc -c <"$dir/dos/VIDPROBE.COM") $(wc -c <"$dir/dos/VIDPROBE.IMG")" >"$dir.size"
    else
        echo "failed failed" >"$dir.size"
    fi
}

n=0
build all "$flags" &
for f in $flags; do
    n=$((n + 1))
    build "without$n" "$(echo " $flags " | sed "s| $f | |")" &
done
m=0
for f in "$@"; do
    m=$((m + 1))
    build "with$m" "$flags $f" &
done
wait

read all_packed all_image <build/study/all.size
printf '%-40s %7s %7s %9s\n' build COM stored "COM +/-"
printf '%-40s %7s %7s\n' "DOS_SIZE_FLAGS" "$all_packed" "$all_image"
show() {
    read packed image <"build/study/$1.size"
    if [ "$packed" = failed ]; then
        printf '%-40s  failed (build/study/%s.log)\n' "$2" "$1"
    else
        printf '%-40s %7s %7s %+9d\n' "$2" "$packed" "$image" $((packed - all_packed))
    fi
}
n=0
for f in $flags; do
    n=$((n + 1))
    show "without$n" "without $f"
done
m=0
for f in "$@"; do
    m=$((m + 1))
    show "with$m" "with $f"
done
