# VIDPROBE: `make run` builds VIDPROBE.COM and runs it in headless DOSBox;
# `make check` builds everything and runs every test.

BUILD     := build
ASAN      := $(BUILD)/sanitize
DOSDIR    := $(BUILD)/dos
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build test sanitize fuzz dos dos-sdk dos-check dosbox-test dosboxx-test firmware-test record-machines check \
	run run-sim size bench bench-start clean dist pictures run-programs

all: build dos

# What scripts/setup.sh installs: every group unless a target that needs less
# says which (make run).
SETUP_GROUPS ?=
setup:
	@sh scripts/setup.sh $(SETUP_GROUPS)

# Each suite's results, read by the summary line of make check.
RESULTS := $(abspath $(BUILD))/results

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Tests labelled dos or dosbox need the DOS programs: dosbox-test runs them.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE 'dos|firmware' --output-junit $(RESULTS)/test.xml

$(ASAN)/CMakeCache.txt: | setup
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVIDPROBE_SANITIZE=ON

sanitize: $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -LE 'dos|firmware' --output-junit $(RESULTS)/sanitize.xml

# The text-screen library's fuzz test, long (make check runs it briefly).
FUZZ_ITERATIONS ?= 300000
fuzz: sanitize
	VIDPROBE_FUZZ_ITERATIONS=$(FUZZ_ITERATIONS) VIDPROBE_FUZZ_SEED=$${SEED:-$$(date +%s)} \
		$(ASAN)/vidprobe_tests --gtest_filter='ScreenFuzz.*'

# ---- the DOS programs ---------------------------------------------------------

include sources.mk
include machine/dos/flags.mk
DOS_WARNINGS := -Wall -Wextra -Werror -Wconversion -Wsign-conversion -Wshadow
# Line tables, for `make size` to tell which source each instruction comes
# from; the code is the same with them and without.
DOS_LINE_INFO := -g

DOS_COMMON_SRC := $(RUNTIME_SRC) $(RUNTIME_DOS_SRC) $(MACHINE_DOS_SRC)
START_OBJ  := $(DOSDIR)/obj/runtime/dos/crt0.o $(DOSDIR)/obj/machine/dos/interrupt.o
# VIDPROBE.COM's unpacking stub checks the memory for its program.
STUB_START_OBJ := $(DOSDIR)/obj/runtime/dos/crt0_packed.o $(DOSDIR)/obj/machine/dos/interrupt.o
VIDPROBE_OBJ := $(STUB_START_OBJ) $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(APP_SRC) $(PROBE_SRC) $(DOS_COMMON_SRC))
SCRPLAY_OBJ  := $(START_OBJ) $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(PLAYER_SRC) $(SCREEN_SRC) $(DOS_COMMON_SRC))
VPCAPT_OBJ   := $(START_OBJ) $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(CAPTURE_SRC) $(PROBE_SRC) $(DOS_COMMON_SRC))

$(DOSDIR)/obj/%.o: %.cpp machine/dos/flags.mk | setup
	@mkdir -p $(dir $@)
	@echo "  CXX16   $<"
	@g++ $(DOS_CXXFLAGS) $(DOS_LTO_FLAGS) $(DOS_LINE_INFO) $(DOS_WARNINGS) -MMD -MP -I. -c $< -o $@

# memcpy and its kin are called by code the compiler generates after
# link-time optimisation has looked for callers: they stay ordinary code,
# which the linker always finds.
$(DOSDIR)/obj/machine/dos/runtime.o: DOS_LTO_FLAGS :=

$(DOSDIR)/obj/%.o: %.S machine/dos/flags.mk | setup
	@mkdir -p $(dir $@)
	@echo "  AS16    $<"
	@g++ $(DOS_ASFLAGS) $(DOS_LINE_INFO) -MMD -MP -c $< -o $@

$(DOSDIR)/obj/runtime/dos/crt0_packed.o: runtime/dos/crt0.S machine/dos/flags.mk | setup
	@mkdir -p $(dir $@)
	@echo "  AS16    $< (packed)"
	@g++ $(DOS_ASFLAGS) $(DOS_LINE_INFO) -DMEMORY_CHECKED_BY_STUB -c $< -o $@

BENCH_OBJ := $(START_OBJ) $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(SCREEN_SRC) $(DOS_COMMON_SRC) $(BENCH_SRC))

DOS_LD := $(DOS_LTO_LINK) $(DOS_WARNINGS) -T machine/dos/com.ld

$(DOSDIR)/VIDPROBE.elf: $(VIDPROBE_OBJ) machine/dos/com.ld
	@echo "  LD16    $@"
	@$(DOS_LD) -Wl,-Map,$(DOSDIR)/VIDPROBE.map -o $@ $(VIDPROBE_OBJ)

$(DOSDIR)/BENCH.elf: $(BENCH_OBJ) machine/dos/com.ld
	@echo "  LD16    $@"
	@$(DOS_LD) -o $@ $(BENCH_OBJ)

$(DOSDIR)/SCRPLAY.elf: $(SCRPLAY_OBJ) machine/dos/com.ld
	@echo "  LD16    $@"
	@$(DOS_LD) -Wl,-Map,$(DOSDIR)/SCRPLAY.map -o $@ $(SCRPLAY_OBJ)

$(DOSDIR)/VPCAPT.elf: $(VPCAPT_OBJ) machine/dos/com.ld
	@echo "  LD16    $@"
	@$(DOS_LD) -Wl,-Map,$(DOSDIR)/VPCAPT.map -o $@ $(VPCAPT_OBJ)

$(DOSDIR)/%.COM: $(DOSDIR)/%.elf
	@echo "  COM     $@"
	@objcopy -O binary $< $@

# VIDPROBE.COM is packed: an 8086 unpacking stub and the compressed image,
# packed as small as the stub's count of instructions allows, so that a
# NOMSG run takes at most 50 000 from load to exit (a rep iteration counted
# as one; `make bench-start` counts them).
STUB_MOST_INSTRUCTIONS := 46500
$(DOSDIR)/VIDPROBE.IMG: $(DOSDIR)/VIDPROBE.elf
	@objcopy -O binary $< $@

# The packer is a host command of the CMake build.
$(BUILD)/compack: packer/compack.cpp $(PACKER_SRC) $(wildcard packer/*.h) | $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) --target compack >/dev/null

$(DOSDIR)/VIDPROBE.COM: $(DOSDIR)/VIDPROBE.IMG $(BUILD)/compack packer/unpack.asm Makefile
	@echo "  PACK    $@"
	@$(BUILD)/compack --most-instructions $(STUB_MOST_INSTRUCTIONS) $< $(DOSDIR)/VIDPROBE.lz $(DOSDIR)/VIDPROBE.inc
	@nasm -f bin -DIMAGE_INFO='"$(DOSDIR)/VIDPROBE.inc"' -DIMAGE_DATA='"$(DOSDIR)/VIDPROBE.lz"' \
		-DIMAGE_MEMORY=0x$$(nm $(DOSDIR)/VIDPROBE.elf | awk '$$3 == "__bss_end" { print $$1 }') \
		-o $@ packer/unpack.asm

# Test-only DOS programs: a screen dump, resident stand-ins for the Chinese
# system and the display service, a runner that sends a program's standard
# error to a file, a resident program that leaves a small hole of free
# memory, and the 28-row mode.
DOS_TEST_PROGRAMS := $(DOSDIR)/SCRDUMP.COM $(DOSDIR)/ZUNOSTUB.COM $(DOSDIR)/DISPSTUB.COM \
	$(DOSDIR)/SETMODE.COM $(DOSDIR)/ERRTO.COM $(DOSDIR)/MEMHOLE.COM $(DOSDIR)/ROWS28.COM

define nasm_program
$(DOSDIR)/$(1).COM: tests/dos/$(2).asm tests/dos/common.inc | setup
	@mkdir -p $(DOSDIR)
	@echo "  NASM    $$<"
	@nasm -f bin -I tests/dos/ -o $$@ $$<
endef
$(foreach p,SCRDUMP ZUNOSTUB DISPSTUB SETMODE ERRTO MEMHOLE ROWS28,$(eval $(call nasm_program,$(p),$(shell echo $(p) | tr A-Z a-z))))

# The test boot disk that runs the DOS programs on QEMU's and Bochs's own
# firmware: a boot sector and a monitor standing in for DOS.
# Its layout is tests/boot/layout.h, which boot-layout (a host command of
# the CMake build) writes out as the include file of both.
BOOT_PARTS := $(DOSDIR)/BOOTSECT.BIN $(DOSDIR)/MONITOR.BIN
$(BUILD)/boot-layout: tests/boot/layout_inc.cpp tests/boot/layout.h | $(BUILD)/CMakeCache.txt
	@cmake $(BUILD) >/dev/null && cmake --build $(BUILD) --target boot-layout >/dev/null
$(DOSDIR)/boot/layout.inc: $(BUILD)/boot-layout
	@mkdir -p $(dir $@)
	@$(BUILD)/boot-layout $@
$(DOSDIR)/BOOTSECT.BIN: tests/boot/boot.asm $(DOSDIR)/boot/layout.inc | setup
	@mkdir -p $(DOSDIR)
	@echo "  NASM    $<"
	@nasm -f bin -I tests/boot/ -I $(DOSDIR)/boot/ -o $@ $<
$(DOSDIR)/MONITOR.BIN: tests/boot/monitor.asm $(wildcard tests/boot/*.inc) $(DOSDIR)/boot/layout.inc | setup
	@mkdir -p $(DOSDIR)
	@echo "  NASM    $<"
	@nasm -f bin -I tests/boot/ -I $(DOSDIR)/boot/ -o $@ $<

# The library kit for DOS programmers: the library with the Chinese
# system's presence query, its headers, the start-up code, the linker
# script, the flags and the make fragment that builds a program with them,
# a README, the licence and an example (kit/).  HELLO.COM is the example,
# built with the kit alone, as its README says.
SDK := $(DOSDIR)/sdk
SDK_LIB_SRC := $(SCREEN_SRC) $(CHINESE_SRC) $(DOS_COMMON_SRC)
SDK_HEADERS := machine/machine.h machine/bios.h machine/calling_convention.h machine/program.h \
	runtime/console.h runtime/format.h runtime/dos_file.h screen/geometry.h screen/vid.h screen/scr.h \
	probe/chinese.h

$(SDK)/lib/libvidscreen.a: $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(SDK_LIB_SRC)) $(DOSDIR)/obj/machine/dos/interrupt.o
	@mkdir -p $(dir $@)
	@rm -f $@ && ar rcs $@ $^

$(SDK)/.stamp: $(SDK)/lib/libvidscreen.a $(DOSDIR)/obj/runtime/dos/crt0.o machine/dos/com.ld machine/dos/flags.mk \
		$(SDK_HEADERS) kit/README.md kit/program.mk kit/example/hello.cpp LICENSE
	@mkdir -p $(addprefix $(SDK)/include/,$(sort $(dir $(SDK_HEADERS)))) $(SDK)/example
	@cp $(DOSDIR)/obj/runtime/dos/crt0.o machine/dos/com.ld $(SDK)/lib/
	@cp machine/dos/flags.mk kit/program.mk kit/README.md LICENSE $(SDK)/
	@cp kit/example/hello.cpp $(SDK)/example/
	@for h in $(SDK_HEADERS); do cp $$h $(SDK)/include/$$h; done
	@touch $@

$(DOSDIR)/HELLO.COM: $(SDK)/.stamp
	@echo "  KIT     $@"
	@rm -rf $(DOSDIR)/hello && mkdir -p $(DOSDIR)/hello
	@cp $(SDK)/example/hello.cpp $(DOSDIR)/hello/
	@$(MAKE) -s --no-print-directory -C $(DOSDIR)/hello -f $(abspath $(SDK))/program.mk hello.com
	@cp $(DOSDIR)/hello/hello.com $@

dos-sdk: $(SDK)/.stamp

-include $(shell find $(DOSDIR)/obj -name '*.d' 2>/dev/null)

dos: $(DOSDIR)/VIDPROBE.COM $(DOSDIR)/SCRPLAY.COM $(DOSDIR)/VPCAPT.COM $(DOSDIR)/HELLO.COM $(DOS_TEST_PROGRAMS) $(BOOT_PARTS)

dosbox-test: build dos dist
	VIDPROBE_DOS_DIR=$(abspath $(DOSDIR)) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L '^(dos|dosbox)$$' \
		--output-junit $(RESULTS)/dosbox.xml

# DOSBox-X runs under node, from the emulators package that the runner's
# lock file pins (installed into scripts/dosboxx/node_modules, not kept in git).
DOSBOXX_PACKAGES := scripts/dosboxx/node_modules/.package-lock.json
$(DOSBOXX_PACKAGES): scripts/dosboxx/package.json scripts/dosboxx/package-lock.json | setup
	@echo "  NPM     scripts/dosboxx"
	@cd scripts/dosboxx && npm ci --no-audit --no-fund --loglevel=error >/dev/null

# The DOS programs on DOSBox-X's machine types and processors, many
# sessions at once (each is one node process of a few hundred ms).
dosboxx-test: build dos $(DOSBOXX_PACKAGES)
	VIDPROBE_DOS_DIR=$(abspath $(DOSDIR)) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L dosboxx \
		--output-junit $(RESULTS)/dosboxx.xml

# The formatter as the DOS program's compiler builds it, run without DOS:
# the DOS flags with -m32 for -m16 (the same code, for 32-bit mode), linked
# as a bare i386 Linux program that formats the cases build/format-dump does.
FORMAT_I386 := $(DOSDIR)/format_i386
$(FORMAT_I386): tests/format_dump.cpp tests/format_cases.h $(FORMAT_SRC) $(wildcard runtime/format*.h) | setup
	@mkdir -p $(DOSDIR)
	@echo "  CXX32   $@"
	@g++ $(filter-out -m16 -MMD -MP,$(DOS_CXXFLAGS)) -m32 -I. -DFORMAT_DUMP_I386 -nostdlib -static -no-pie \
		-Wl,--gc-sections -o $@ tests/format_dump.cpp $(FORMAT_SRC)

# The same programs on QEMU and Bochs, each run a boot of the test disk.
firmware-test: build dos
	VIDPROBE_DOS_DIR=$(abspath $(DOSDIR)) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L firmware \
		--output-junit $(RESULTS)/firmware.xml

# The captures of DOSBox's machine types kept under tests/machines/, taken
# again by the DOSBox capture test (after a change of DOSBox or of VPCAPT:
# look at what changed before committing them).
record-machines: build dos
	VIDPROBE_DOS_DIR=$(abspath $(DOSDIR)) VIDPROBE_RECORD_MACHINES=$(abspath tests/machines) \
		$(BUILD)/dosbox_tests --gtest_filter='*CaptureOnDosbox*'

# The DOS program has no x87 instruction, so it runs on a 386 without a
# coprocessor, and holds the title only encoded; its formatter writes what
# the host's does.
dos-check: dos build $(FORMAT_I386)
	@sh scripts/check_dos_image.sh $(DOSDIR)/VIDPROBE.elf $(DOSDIR)/VIDPROBE.IMG title
	@echo "$(DOSDIR)/VIDPROBE.COM: $$(wc -c <$(DOSDIR)/VIDPROBE.COM) bytes packed"
	@sh scripts/check_dos_image.sh $(DOSDIR)/SCRPLAY.elf $(DOSDIR)/SCRPLAY.COM
	@sh scripts/check_dos_image.sh $(DOSDIR)/VPCAPT.elf $(DOSDIR)/VPCAPT.COM
	@$(FORMAT_I386) >$(DOSDIR)/format_i386.txt
	@$(BUILD)/format-dump >$(DOSDIR)/format_host.txt
	@diff $(DOSDIR)/format_host.txt $(DOSDIR)/format_i386.txt | head -20; \
		cmp -s $(DOSDIR)/format_host.txt $(DOSDIR)/format_i386.txt
	@echo "formatter: the DOS build's code writes what the host's does, $$(wc -l <$(DOSDIR)/format_host.txt) cases"

size: $(DOSDIR)/VIDPROBE.COM
	@sh scripts/size_report.sh $(DOSDIR)/VIDPROBE.COM $(DOSDIR)/VIDPROBE.IMG $(DOSDIR)/VIDPROBE.elf $(DOSDIR)/obj \
		$(VIDPROBE_OBJ)

# The library's block routines against plain baselines, in DOSBox with a
# fixed cycle count; and VIDPROBE.COM's start, counted.
BENCH_CYCLES ?= 20000
bench: $(DOSDIR)/BENCH.COM bench-start
	@sh scripts/run_bench.sh $(DOSDIR) $(BENCH_CYCLES)

# VIDPROBE.COM's instructions from load to exit, the unpacking stub's and
# the program's, on an instruction-counting emulator.
bench-start: $(DOSDIR)/VIDPROBE.COM | setup
	@/usr/bin/python3 scripts/count_instructions.py bench $(DOSDIR)/VIDPROBE.COM

# ---- the README's pictures -----------------------------------------------------

# The banner and the result line as VIDPROBE leaves them on the simulated
# PC, with the single-byte frame and with the Chinese system's double-byte
# one, drawn by show-screen-dump into docs/.  (vidprobe-sim's own errors
# are 64 and up; below that is VIDPROBE's status.)
PICTURE_ROWS := 5
pictures: SETUP_GROUPS := build fonts
pictures: $(BUILD)/CMakeCache.txt | setup
	@cmake --build $(BUILD) -j $(JOBS) --target vidprobe-sim show-screen-dump >/dev/null
	@$(BUILD)/vidprobe-sim --dump $(BUILD)/banner.bin >/dev/null; [ $$? -lt 64 ]
	@$(BUILD)/vidprobe-sim --rom et4000 --chinese --dump $(BUILD)/chinese.bin >/dev/null; [ $$? -lt 64 ]
	$(BUILD)/show-screen-dump --rows $(PICTURE_ROWS) --png docs/banner.png $(BUILD)/banner.bin
	$(BUILD)/show-screen-dump --rows $(PICTURE_ROWS) --big5 --png docs/chinese.png $(BUILD)/chinese.bin

# ---- the release ------------------------------------------------------------------

# build/dist/VIDPROBE.ZIP, a FreeDOS package of the three programs, the
# manual (docs/vidprobe.txt), the script reference (docs/scrplay.txt), two
# sample scripts, the licence and the sources; dated by the last commit.
# DIST_SITE is the project's address in the manual and the package
# description: a placeholder that says so until the project has one.  The
# zip is made again each time, as the sources it holds may have changed.
DIST := $(BUILD)/dist
DIST_VERSION := $(shell sed -n 's/^constexpr double VIDPROBE_VERSION = \([0-9.]*\);$$/\1/p' app/version.h)
DIST_DATE = $(shell git log -1 --format=%cs 2>/dev/null || date -u +%F)
DIST_SITE ?= (none yet: this copy was made before VIDPROBE had an address)
dist: SETUP_GROUPS := build dist
dist: $(DIST)/VIDPROBE.ZIP
.PHONY: $(DIST)/VIDPROBE.ZIP
$(DIST)/VIDPROBE.ZIP: $(DOSDIR)/VIDPROBE.COM $(DOSDIR)/VPCAPT.COM $(DOSDIR)/SCRPLAY.COM docs/vidprobe.txt LICENSE \
		app/version.h scripts/make_dist.sh scripts/dos_text.sh | setup
	@echo "  ZIP     $@"
	@sh scripts/make_dist.sh $(DOSDIR) $@ $(DIST_VERSION) "$(DIST_DATE)" "$(DIST_SITE)"

# ---- everything ------------------------------------------------------------------

check: test sanitize dos-check dosbox-test firmware-test dosboxx-test
	@sh scripts/check_summary.sh $(RESULTS)

# The real program in headless DOSBox: MACHINE one of the machine types of
# scripts/dosbox_machines.txt, ARGS=VIDPROBE's arguments.  PC=dosbox-x runs
# it in DOSBox-X instead: MACHINE one of scripts/dosboxx/machines.txt, CPU
# its processor (8086, 286, 386, ...).
MACHINE ?= svga_s3
ARGS    ?=
ifeq ($(origin PC),default) # make's own PC names a Pascal compiler
PC      := dosbox
endif
CPU     ?= 386
# Builds, and installs, only what it runs; the build's messages go to
# build/run.log, shown only when the build fails.
run: SETUP_GROUPS := build $(if $(filter dosbox-x,$(PC)),dosboxx,dosbox)
run:
	@mkdir -p $(BUILD)
	@echo "Building VIDPROBE.COM and what runs it (messages in $(BUILD)/run.log)"
	@$(MAKE) -s --no-print-directory run-programs SETUP_GROUPS='$(SETUP_GROUPS)' >$(BUILD)/run.log 2>&1 || \
		{ tail -n 30 $(BUILD)/run.log; exit 1; }
	@PC=$(PC) CPU=$(CPU) sh scripts/run_in_dosbox.sh $(DOSDIR) $(BUILD)/show-screen-dump $(MACHINE) $(ARGS)

run-programs: $(DOSDIR)/VIDPROBE.COM $(DOSDIR)/SCRDUMP.COM $(BUILD)/CMakeCache.txt \
		$(if $(filter dosbox-x,$(PC)),$(DOSBOXX_PACKAGES))
	cmake --build $(BUILD) --target show-screen-dump

# The same on the simulated PC (a VGA with an S3 ROM unless SIM_ARGS say otherwise).
SIM_ARGS ?=
run-sim: build
	@./$(BUILD)/vidprobe-sim $(SIM_ARGS) -- $(ARGS); status=$$?; echo "ERRORLEVEL $$status (simulated PC)"

clean:
	rm -rf $(BUILD)
