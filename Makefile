# VIDPROBE: `make run` builds and runs VIDPROBE on the default simulated PC;
# `make check` builds everything and runs every test.

BUILD     := build
ASAN      := $(BUILD)/sanitize
DOSDIR    := $(BUILD)/dos
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build test sanitize fuzz dos dos-sdk dos-check dosbox-test check run run-sim size bench clean

all: build dos

setup:
	@sh tools/setup.sh

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Tests labelled dos or dosbox need the DOS programs: dosbox-test runs them.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE dos

$(ASAN)/CMakeCache.txt: | setup
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVIDPROBE_SANITIZE=ON

sanitize: $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -LE dos

# The text-screen library's fuzz test, long (make check runs it briefly).
FUZZ_ITERATIONS ?= 300000
fuzz: sanitize
	VIDPROBE_FUZZ_ITERATIONS=$(FUZZ_ITERATIONS) VIDPROBE_FUZZ_SEED=$${SEED:-$$(date +%s)} \
		$(ASAN)/vidprobe_tests --gtest_filter='ScreenFuzz.*'

# ---- the DOS programs ---------------------------------------------------------

DOS_CXXFLAGS := -m16 -march=i386 -std=c++20 -Os -DVIDPROBE_DOS -I. \
	-ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics \
	-fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie -fno-stack-protector \
	-mno-80387 -mno-sse -mno-mmx -mregparm=3 -mpreferred-stack-boundary=2 \
	-ffunction-sections -fdata-sections \
	-fno-tree-loop-distribute-patterns -fno-jump-tables -Wall -Wextra -Werror -MMD -MP
DOS_ASFLAGS  := -m16 -march=i386

# The code shared with the host build, then the DOS side of the machine.
SHARED_SRC := app/banner.cpp app/title.cpp app/vidprobe.cpp \
	probe/adapter.cpp probe/chinese.cpp probe/chip.cpp \
	runtime/console.cpp runtime/format.cpp
DOS_SRC    := machine/dos/machine_dos.cpp machine/dos/startup.cpp machine/dos/runtime.cpp
SCREEN_SRC := $(wildcard screen/*.cpp)
PLAYER_SRC := runtime/console.cpp runtime/format.cpp runtime/dos_file.cpp \
	player/routines.cpp player/script_line.cpp player/scrplay_main.cpp
START_OBJ  := $(DOSDIR)/obj/machine/dos/crt0.o $(DOSDIR)/obj/machine/dos/interrupt.o
VIDPROBE_OBJ := $(START_OBJ) $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(SHARED_SRC) $(DOS_SRC) app/program_entry.cpp)
SCRPLAY_OBJ  := $(START_OBJ) $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(PLAYER_SRC) $(SCREEN_SRC) $(DOS_SRC) \
	player/program_entry.cpp)

$(DOSDIR)/obj/%.o: %.cpp | setup
	@mkdir -p $(dir $@)
	@echo "  CXX16   $<"
	@g++ $(DOS_CXXFLAGS) -c $< -o $@

$(DOSDIR)/obj/%.o: %.S | setup
	@mkdir -p $(dir $@)
	@echo "  AS16    $<"
	@g++ $(DOS_ASFLAGS) -c $< -o $@

BENCH_OBJ := $(START_OBJ) $(patsubst %.cpp,$(DOSDIR)/obj/%.o,runtime/console.cpp runtime/format.cpp \
	$(SCREEN_SRC) $(DOS_SRC) bench/bench.cpp)

DOS_LD := ld -m elf_i386 -T machine/dos/com.ld --gc-sections -z noexecstack --no-warn-rwx-segments

$(DOSDIR)/VIDPROBE.elf: $(VIDPROBE_OBJ) machine/dos/com.ld
	@$(DOS_LD) -Map $(DOSDIR)/VIDPROBE.map -o $@ $(VIDPROBE_OBJ)

$(DOSDIR)/BENCH.elf: $(BENCH_OBJ) machine/dos/com.ld
	@$(DOS_LD) -o $@ $(BENCH_OBJ)

$(DOSDIR)/SCRPLAY.elf: $(SCRPLAY_OBJ) machine/dos/com.ld
	@$(DOS_LD) -Map $(DOSDIR)/SCRPLAY.map -o $@ $(SCRPLAY_OBJ)

$(DOSDIR)/%.COM: $(DOSDIR)/%.elf
	@echo "  COM     $@"
	@objcopy -O binary $< $@

# VIDPROBE.COM is packed: an 8086 unpacking stub and the compressed image.
$(DOSDIR)/VIDPROBE.IMG: $(DOSDIR)/VIDPROBE.elf
	@objcopy -O binary $< $@

COMPACK_SRC := packer/compack_format.cpp packer/compack_parse.cpp packer/match_finder.cpp
$(DOSDIR)/compack: packer/compack.cpp $(COMPACK_SRC) $(wildcard packer/*.h) | setup
	@mkdir -p $(DOSDIR)
	@g++ -std=c++20 -O2 -Wall -Wextra -Werror -I. -o $@ packer/compack.cpp $(COMPACK_SRC)

$(DOSDIR)/VIDPROBE.COM: $(DOSDIR)/VIDPROBE.IMG $(DOSDIR)/compack packer/unpack.asm
	@echo "  PACK    $@"
	@$(DOSDIR)/compack $< $(DOSDIR)/VIDPROBE.lz $(DOSDIR)/VIDPROBE.inc
	@nasm -f bin -DIMAGE_INFO='"$(DOSDIR)/VIDPROBE.inc"' -DIMAGE_DATA='"$(DOSDIR)/VIDPROBE.lz"' \
		-o $@ packer/unpack.asm

# Test-only DOS programs: a screen dump, the probes' view of the machine,
# and resident stand-ins for the Chinese system and the display service.
DOS_TEST_PROGRAMS := $(DOSDIR)/SCRDUMP.COM $(DOSDIR)/MACHINFO.COM $(DOSDIR)/ZUNOSTUB.COM $(DOSDIR)/DISPSTUB.COM \
	$(DOSDIR)/SETMODE.COM

define nasm_program
$(DOSDIR)/$(1).COM: tests/dos/$(2).asm tests/dos/common.inc | setup
	@mkdir -p $(DOSDIR)
	@echo "  NASM    $$<"
	@nasm -f bin -I tests/dos/ -o $$@ $$<
endef
$(foreach p,SCRDUMP MACHINFO ZUNOSTUB DISPSTUB SETMODE,$(eval $(call nasm_program,$(p),$(shell echo $(p) | tr A-Z a-z))))

# The library kit for DOS programmers: the library, its headers, the
# start-up code and the linker script; HELLO.COM is built with the kit alone.
SDK := $(DOSDIR)/sdk
SDK_LIB_SRC := $(SCREEN_SRC) runtime/console.cpp runtime/format.cpp runtime/dos_file.cpp $(DOS_SRC)
SDK_HEADERS := machine/machine.h runtime/console.h runtime/format.h runtime/dos_file.h \
	screen/geometry.h screen/vid.h screen/scr.h

$(SDK)/lib/libvidscreen.a: $(patsubst %.cpp,$(DOSDIR)/obj/%.o,$(SDK_LIB_SRC)) $(DOSDIR)/obj/machine/dos/interrupt.o
	@mkdir -p $(dir $@)
	@rm -f $@ && ar rcs $@ $^

$(SDK)/.stamp: $(SDK)/lib/libvidscreen.a $(DOSDIR)/obj/machine/dos/crt0.o machine/dos/com.ld $(SDK_HEADERS)
	@mkdir -p $(SDK)/include/machine $(SDK)/include/runtime $(SDK)/include/screen
	@cp $(DOSDIR)/obj/machine/dos/crt0.o machine/dos/com.ld $(SDK)/lib/
	@for h in $(SDK_HEADERS); do cp $$h $(SDK)/include/$$h; done
	@touch $@

$(DOSDIR)/obj/examples/hello.o: examples/hello.cpp $(SDK)/.stamp
	@mkdir -p $(dir $@)
	@echo "  CXX16   $< (with the kit)"
	@g++ $(filter-out -I.,$(DOS_CXXFLAGS)) -I $(SDK)/include -c $< -o $@

$(DOSDIR)/HELLO.elf: $(DOSDIR)/obj/examples/hello.o $(SDK)/.stamp
	@ld -m elf_i386 -T $(SDK)/lib/com.ld --gc-sections -z noexecstack --no-warn-rwx-segments \
		-o $@ $(SDK)/lib/crt0.o $< $(SDK)/lib/libvidscreen.a

dos-sdk: $(SDK)/.stamp

-include $(shell find $(DOSDIR)/obj -name '*.d' 2>/dev/null)

dos: $(DOSDIR)/VIDPROBE.COM $(DOSDIR)/SCRPLAY.COM $(DOSDIR)/HELLO.COM $(DOS_TEST_PROGRAMS)

dosbox-test: build dos
	VIDPROBE_DOS_DIR=$(abspath $(DOSDIR)) ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L dos

# The DOS program has no x87 instruction, so it runs on a 386 without a
# coprocessor, and holds the title only encoded.
dos-check: dos
	@sh tools/check_dos_image.sh $(DOSDIR)/VIDPROBE.elf $(DOSDIR)/VIDPROBE.IMG title
	@echo "$(DOSDIR)/VIDPROBE.COM: $$(wc -c <$(DOSDIR)/VIDPROBE.COM) bytes packed"
	@sh tools/check_dos_image.sh $(DOSDIR)/SCRPLAY.elf $(DOSDIR)/SCRPLAY.COM

size: dos
	@com=$$(wc -c <$(DOSDIR)/VIDPROBE.COM); data=$$(wc -c <$(DOSDIR)/VIDPROBE.lz); \
	echo "$(DOSDIR)/VIDPROBE.COM: $$com bytes (packed: a $$((com - data))-byte stub and $$data bytes of data; the image unpacked is $$(wc -c <$(DOSDIR)/VIDPROBE.IMG))"
	@sh tools/size_report.sh $(DOSDIR)/VIDPROBE.IMG $(VIDPROBE_OBJ)

# The library's block routines against plain baselines, in DOSBox with a
# fixed cycle count.
BENCH_CYCLES ?= 20000
bench: $(DOSDIR)/BENCH.COM
	@sh tools/run_bench.sh $(DOSDIR) $(BENCH_CYCLES)

# ---- everything ------------------------------------------------------------------

check: test sanitize dos-check dosbox-test

# The real program in headless DOSBox: MACHINE=ega|vgaonly|svga_s3|svga_et3000|
# svga_et4000|hercules, ARGS=VIDPROBE's arguments.
MACHINE ?= svga_s3
ARGS    ?=
run: build dos
	@sh tools/run_in_dosbox.sh $(DOSDIR) $(BUILD)/show-screen-dump $(MACHINE) $(ARGS)

# The same on the simulated PC (a VGA with an S3 ROM unless SIM_ARGS say otherwise).
SIM_ARGS ?=
run-sim: build
	@./$(BUILD)/vidprobe-sim $(SIM_ARGS) -- $(ARGS); status=$$?; echo "ERRORLEVEL $$status (simulated PC)"

clean:
	rm -rf $(BUILD)
