# The source lists of both builds, host and DOS (CMakeLists.txt builds
# each program from them).  Add a source file here and nowhere else; a new
# program's list goes here too, and its link in CMakeLists.txt.

# The detection utility and its probes.  The program_entry.cpp files are the
# programs' entry routines in both builds (machine/program.h).
set(APP_SRC app/banner.cpp app/title.cpp app/vidprobe.cpp app/program_entry.cpp)
# The Chinese system's presence query is in the library kit too.
set(CHINESE_SRC probe/chinese.cpp)
set(PROBE_SRC probe/adapter.cpp ${CHINESE_SRC} probe/chip.cpp)

# VPCAPT, which records what the probes see of a PC.
set(CAPTURE_SRC capture/vpcapt.cpp capture/program_entry.cpp)

# What a DOS C runtime gives a program.
set(FORMAT_SRC runtime/format.cpp runtime/format_field.cpp runtime/format_integer.cpp runtime/format_bignum.cpp
  runtime/format_digits.cpp runtime/format_double.cpp)
set(RUNTIME_SRC runtime/command_tail.cpp runtime/console.cpp runtime/dos_file.cpp runtime/error_line.cpp ${FORMAT_SRC})

# The text-screen library and its script player.
set(SCREEN_SRC screen/bios_text.cpp screen/bios_run.cpp screen/cursor.cpp screen/dbcs.cpp screen/direct_target.cpp
  screen/frame.cpp screen/output_target.cpp screen/region.cpp screen/target_text.cpp)
set(PLAYER_SRC player/routines.cpp player/script_line.cpp player/scrplay_main.cpp player/program_entry.cpp)

# The machine services on DOS.  machine/dos/runtime.cpp, the memcpy kin,
# stays apart: it is built without link-time optimisation.
set(MACHINE_DOS_SRC machine/dos/machine_dos.cpp)
set(MACHINE_DOS_PLAIN_SRC machine/dos/runtime.cpp)

# The DOS start-up code: from the start-up object (runtime/dos/crt0.asm) to a
# program's entry routine and back out.
set(RUNTIME_DOS_SRC runtime/dos/startup.cpp)

# The host side: the machine services over the simulated PC.
set(SIM_SRC machine/host/machine_host.cpp sim/dos.cpp sim/dos_devices.cpp sim/dos_disk.cpp sim/dos_files.cpp
  sim/residents.cpp sim/sim_pc.cpp sim/video_bios.cpp sim/text_page.cpp sim/bios_data.cpp sim/video_rom.cpp)

# BENCH.COM, the library's benchmark (DOS only: `make bench`).
set(BENCH_SRC bench/bench.cpp bench/loops.cpp bench/pit_timer.cpp)

# The packer of VIDPROBE.COM: the format, the parse and the match search
# (the command is packer/compack.cpp).
set(PACKER_SRC packer/compack_format.cpp packer/compack_parse.cpp packer/match_finder.cpp)

# What the host tools share: their command lines and files, the screen as a
# person sees it, captured PCs and the explanation of a run; and the host
# start-up, which runs a program on the simulated PC as DOS's start-up runs it.
set(TOOL_SRC tools/cli.cpp tools/output_file.cpp tools/screen_text.cpp tools/capture_machine.cpp tools/explain.cpp)
set(HOST_START_SRC tools/host_start.cpp)
