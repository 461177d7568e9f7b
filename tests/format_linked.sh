#!/bin/sh
# Each DOS program links the formatter's writers that its calls name and
# no others: VIDPROBE and VPCAPT none, nor the formatter's loop, as each
# of their formats holds only plain %s (the console's short writer);
# SCRPLAY every conversion (its error lines go through format_to).  The
# programs are in $VIDPROBE_DOS_DIR (make dos), build/dos by default.
dir="${VIDPROBE_DOS_DIR:-build/dos}"
failures=0
for row in "VIDPROBE" "VPCAPT" "SCRPLAY format_to write_text write_integer write_double"; do
    set -- $row
    program="$dir/$1.elf"
    shift
    if [ ! -f "$program" ]; then
        echo "FAIL: no $program (make dos first)"
        failures=$((failures + 1))
        continue
    fi
    linked=$(nm -C "$program" | sed -n 's/.* \(format_to\)(.*/\1/p; s/.* format_internal::\(write_[a-z]*\)(.*/\1/p' |
             sort -u | tr '\n' ' ')
    wanted=$([ $# = 0 ] || printf "%s\n" "$@" | sort | tr "\n" " ")
    if [ "$linked" != "$wanted" ]; then
        echo "FAIL: $program links '$linked', not '$wanted'"
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] && echo "every program links the writers it names"
[ "$failures" = 0 ]
