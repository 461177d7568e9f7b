#!/bin/sh
# dosbox_run.sh DIR MACHINE [CYCLES [TIMEOUT]]: runs DIR/RUN.BAT in a
# headless DOSBox of machine type MACHINE (cycles "max" and 120 seconds
# unless given), with DIR mounted as C:; DOSBox's own messages go to
# DIR/dosbox.log.  make run, make bench and the DOSBox tests all run DOSBox
# through here, with this one configuration.  An unknown machine type or a
# folder without RUN.BAT ends it with status 64 or 66, DOSBox failing or not
# ending in time with DOSBox's status or 124; each with one line on stderr.
#
# It also writes DIR/SAVEEL.BAT: "CALL C:\SAVEEL.BAT FILE" right after a
# program writes its ERRORLEVEL, 0..255 exactly, into FILE.
set -eu
dir="$1"; machine="$2"; cycles="${3:-max}"; timeout="${4:-120}"
EXIT_USAGE=64    # runtime/sysexits.h
EXIT_NO_INPUT=66

# The machine types of DOSBox 0.74, as the list beside this script gives them.
MACHINES=$(sed -e '/^#/d' -e 's/[[:space:]].*//' "$(dirname "$0")/dosbox_machines.txt" | tr '\n' ' ')
MACHINES=${MACHINES% }
case " $MACHINES " in
    *" $machine "*) ;;
    *) echo "dosbox_run: '$machine' is not a DOSBox machine type (one of: $MACHINES)" >&2; exit $EXIT_USAGE ;;
esac
if [ ! -f "$dir/RUN.BAT" ]; then
    echo "dosbox_run: no RUN.BAT in '$dir'" >&2
    exit $EXIT_NO_INPUT
fi
dir=$(cd "$dir" && pwd)

cat >"$dir/dosbox.conf" <<CONF
[sdl]
output=surface
fullscreen=false
[dosbox]
machine=$machine
memsize=4
[render]
frameskip=10
[cpu]
core=normal
cputype=auto
cycles=$cycles
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[dos]
xms=true
ems=false
umb=false
keyboardlayout=none
[autoexec]
mount c "$dir"
c:
call RUN.BAT
exit
CONF

sh "$(dirname "$0")/save_errorlevel.sh" >"$dir/SAVEEL.BAT"

# A DOSBox hung in the program it runs does not heed SIGTERM: KILL it 5
# seconds later.
cd "$dir"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 "$timeout" \
    dosbox -conf dosbox.conf -noconsole -exit >dosbox.log 2>&1 </dev/null || status=$?
if [ $status != 0 ]; then
    echo "dosbox_run: DOSBox on machine '$machine' ended with status $status (its messages: $dir/dosbox.log)" >&2
fi
exit $status
