# The source lists of both builds: the Makefile includes this file and
# CMakeLists.txt reads it (one "NAME := files" assignment a line, "\" to go
# on, "$(NAME)" for a list above).  Add a source file here and nowhere else.

# The detection utility and its probes.  The program_entry.cpp files are the
# programs' entry routines in both builds (machine/program.h).
APP_SRC := app/banner.cpp app/title.cpp app/vidprobe.cpp app/program_entry.cpp
# The Chinese system's presence query is in the library kit too.
CHINESE_SRC := probe/chinese.cpp
PROBE_SRC := probe/adapter.cpp $(CHINESE_SRC) probe/chip.cpp

# VPCAPT, which records what the probes see of a PC.
CAPTURE_SRC := capture/vpcapt.cpp capture/program_entry.cpp

# What a DOS C runtime gives a program.
FORMAT_SRC := runtime/format.cpp runtime/format_field.cpp runtime/format_integer.cpp runtime/format_bignum.cpp \
	runtime/format_digits.cpp runtime/format_double.cpp
RUNTIME_SRC := runtime/command_tail.cpp runtime/console.cpp runtime/dos_file.cpp $(FORMAT_SRC)

# The text-screen library and its script player.
SCREEN_SRC := screen/bios_text.cpp screen/bios_run.cpp screen/cursor.cpp screen/dbcs.cpp screen/direct_target.cpp \
	screen/frame.cpp screen/output_target.cpp screen/region.cpp screen/target_text.cpp
PLAYER_SRC := player/routines.cpp player/script_line.cpp player/scrplay_main.cpp player/program_entry.cpp

# The machine services on DOS.
MACHINE_DOS_SRC := machine/dos/machine_dos.cpp machine/dos/runtime.cpp

# The start-up code: from the start-up object (runtime/dos/crt0.S) to a
# program's entry routine and back out, on DOS and over the simulated PC.
RUNTIME_DOS_SRC := runtime/dos/startup.cpp
RUNTIME_HOST_SRC := runtime/host/startup.cpp

# The host side: the machine services over the simulated PC.
SIM_SRC := machine/host/machine_host.cpp sim/dos_devices.cpp sim/dos_kernel.cpp sim/residents.cpp sim/sim_pc.cpp \
	sim/video_bios.cpp sim/text_page.cpp sim/bios_data.cpp sim/video_rom.cpp

# BENCH.COM, the library's benchmark (DOS only: `make bench`).
BENCH_SRC := bench/bench.cpp bench/loops.cpp bench/pit_timer.cpp

# The packer of VIDPROBE.COM: the format, the parse and the match search
# (the command is packer/compack.cpp).
PACKER_SRC := packer/compack_format.cpp packer/compack_parse.cpp packer/match_finder.cpp

# What the host tools share: their command lines and files, the screen as a
# person sees it, captured PCs and the explanation of a run.
TOOL_SRC := tools/cli.cpp tools/output_file.cpp tools/screen_text.cpp tools/capture_machine.cpp tools/explain.cpp
