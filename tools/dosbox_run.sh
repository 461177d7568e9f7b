# Shared by the DOSBox scripts: dosbox_run DIR MACHINE CYCLES TIMEOUT runs
# DIR/RUN.BAT in a headless DOSBox with DIR mounted as C:.
dosbox_run() {
    cat >"$1/dosbox.conf" <<CONF
[sdl]
output=surface
[dosbox]
machine=$2
memsize=4
[cpu]
core=normal
cycles=$3
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$1"
c:
call RUN.BAT
exit
CONF
    (cd "$1" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout "$4" \
        dosbox -conf dosbox.conf -noconsole -exit >dosbox.log 2>&1 </dev/null)
}
