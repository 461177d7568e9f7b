# VIDPROBE: `make run` builds VIDPROBE.COM and runs it in headless DOSBox;
# `make check` builds everything and runs every test.
#
# CMake builds everything, host and DOS (CMakeLists.txt, its parts in
# cmake/, the sources in sources.cmake).  This file is the front that the
# README's commands call: it installs what a command needs, has CMake build
# it and runs it.

BUILD     := build
ASAN      := $(BUILD)/sanitize
DOSDIR    := $(BUILD)/dos
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build test sanitize fuzz pictures-test dos dos-sdk dos-check dosbox-test dosboxx-test firmware-test record-machines check \
	run run-sim size bench bench-start clean dist pictures help

all: build dos

# The groups of scripts/setup.sh to install: all, unless the target says.
SETUP_GROUPS ?=
setup:
	@sh scripts/setup.sh $(SETUP_GROUPS)

# Each suite's JUnit file, TARGET.xml, which make check's summary reads.
RESULTS := $(abspath $(BUILD))/results

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug

# cmake_build TARGET...: those targets of the build, made up to date.
cmake_build = cmake --build $(BUILD) -j $(JOBS) --target $(1)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The host tests; those labelled dos, dosbox, dosboxx or firmware need the
# DOS programs, those labelled pictures libpng and the fonts, and their own
# suites run them.
HOST_TESTS := -LE 'dos|firmware|pictures'
test: SETUP_GROUPS := build
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(HOST_TESTS) --output-junit $(RESULTS)/$@.xml

$(ASAN)/CMakeCache.txt: | setup
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVIDPROBE_SANITIZE=ON

sanitize: SETUP_GROUPS := build
sanitize: $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) $(HOST_TESTS) --output-junit $(RESULTS)/$@.xml

# The text-screen library's fuzz test, long (make check runs it briefly).
FUZZ_ITERATIONS ?= 300000
fuzz: SETUP_GROUPS := build
fuzz: sanitize
	VIDPROBE_FUZZ_ITERATIONS=$(FUZZ_ITERATIONS) VIDPROBE_FUZZ_SEED=$${SEED:-$$(date +%s)} \
		$(ASAN)/vidprobe_tests --gtest_filter='ScreenFuzz.*'

# The picture tool and its tests exist only where libpng is
# (cmake/pictures.cmake): after setup has installed it, CMake looks again.
pictures_configured = [ ! -e $(1)/pictures-left-out ] || cmake -S . -B $(1) >/dev/null

# show-screen-dump and the picture tests, in both host builds.
pictures-test: SETUP_GROUPS := build png fonts
pictures-test: $(BUILD)/CMakeCache.txt $(ASAN)/CMakeCache.txt
	@$(call pictures_configured,$(BUILD))
	@$(call pictures_configured,$(ASAN))
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L pictures --output-junit $(RESULTS)/$@.xml
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) -L pictures --output-junit $(RESULTS)/$@.sanitized.xml

# ---- the DOS programs ---------------------------------------------------------

# Into build/dos/: the programs, the test programs, the boot disk and the kit.
dos: $(BUILD)/CMakeCache.txt
	$(call cmake_build,dos)

dos-sdk: $(BUILD)/CMakeCache.txt
	$(call cmake_build,dos-sdk)

# The tests find the DOS programs in build/dos/ (cmake/tests.cmake tells them).
# The release they test is a test build of the last commit, whatever the
# checkout holds besides.
dosbox-test: DIST_TEST = 1
dosbox-test: DIST_DIRTY = 1
dosbox-test: build dos dist
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L '^(dos|dosbox)$$' --output-junit $(RESULTS)/$@.xml

# DOSBox-X runs under node, from the emulators package that the runner's
# lock file pins (installed into scripts/dosboxx/node_modules, not kept in git).
DOSBOXX_PACKAGES := scripts/dosboxx/node_modules/.package-lock.json
$(DOSBOXX_PACKAGES): scripts/dosboxx/package.json scripts/dosboxx/package-lock.json | setup
	@echo "  NPM     scripts/dosboxx"
	@cd scripts/dosboxx && npm ci --no-audit --no-fund --loglevel=error >/dev/null

# The DOS programs on DOSBox-X's machine types and processors, each
# session a node process of its own, many at once.
dosboxx-test: build dos $(DOSBOXX_PACKAGES)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L dosboxx --output-junit $(RESULTS)/$@.xml

# The same programs on QEMU and Bochs, each run a boot of the test disk.
firmware-test: build dos
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L firmware --output-junit $(RESULTS)/$@.xml

# The captures of DOSBox's machine types kept under tests/machines/, taken
# again by the DOSBox capture test (after a change of DOSBox or of VPCAPT:
# look at what changed before committing them).
record-machines: build dos
	VIDPROBE_RECORD_MACHINES=$(abspath tests/machines) \
		ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L '^dosbox$$' -R CaptureOnDosbox

# The DOS images hold no x87 instruction (they run on a 386 without a
# coprocessor) and VIDPROBE's title only encoded; and the formatter built
# with the DOS flags, as a bare i386 Linux program, writes what the host's
# writes.
dos-check: dos build
	@$(call cmake_build,format-i386) >/dev/null
	@sh scripts/check_dos_image.sh $(DOSDIR)/VIDPROBE.elf $(DOSDIR)/VIDPROBE.COM title
	@sh scripts/check_dos_image.sh $(DOSDIR)/SCRPLAY.elf $(DOSDIR)/SCRPLAY.COM
	@sh scripts/check_dos_image.sh $(DOSDIR)/VPCAPT.elf $(DOSDIR)/VPCAPT.COM
	@$(DOSDIR)/format_i386 >$(DOSDIR)/format_i386.txt
	@$(BUILD)/format-dump >$(DOSDIR)/format_host.txt
	@diff $(DOSDIR)/format_host.txt $(DOSDIR)/format_i386.txt | head -20; \
		cmp -s $(DOSDIR)/format_host.txt $(DOSDIR)/format_i386.txt
	@echo "formatter: the DOS build's code writes what the host's does, $$(wc -l <$(DOSDIR)/format_host.txt) cases"

size: $(BUILD)/CMakeCache.txt
	@$(call cmake_build,VIDPROBE.COM) >/dev/null
	@/usr/bin/python3 scripts/size_report.py $(DOSDIR)/VIDPROBE.COM $(DOSDIR)/VIDPROBE.elf \
		$$(cat $(DOSDIR)/VIDPROBE.objects)

# The library's block routines against plain baselines, in DOSBox at a
# fixed cycle count; and VIDPROBE.COM's start, counted.  The count stays
# below 1024, where DOSBox charges nothing for a port access or the
# firmware's own work: a run costs a cycle an instruction, a rep iteration
# one (docs/DEVELOPING.md, "The benchmark").
BENCH_CYCLES ?= 1000
bench: bench-start
	@$(call cmake_build,BENCH.COM) >/dev/null
	@sh scripts/run_bench.sh $(DOSDIR) $(BENCH_CYCLES)

# VIDPROBE.COM's instructions from load to exit, the unpacker's and the
# program's, on an instruction-counting emulator.
bench-start: $(BUILD)/CMakeCache.txt
	@$(call cmake_build,VIDPROBE.COM) >/dev/null
	@/usr/bin/python3 scripts/count_instructions.py bench $(DOSDIR)/VIDPROBE.COM

# ---- the README's pictures -----------------------------------------------------

# The banner and the result line as VIDPROBE leaves them on the simulated
# PC, with the single-byte frame and with the Chinese system's double-byte
# one, drawn by show-screen-dump into docs/.  (vidprobe-sim's own errors
# are 64 and up; below that is VIDPROBE's status.)
PICTURE_ROWS := 5
pictures: SETUP_GROUPS := build png fonts
pictures: $(BUILD)/CMakeCache.txt
	@$(call pictures_configured,$(BUILD))
	@$(call cmake_build,vidprobe-sim show-screen-dump) >/dev/null
	@$(BUILD)/vidprobe-sim --dump $(BUILD)/banner.bin >/dev/null; [ $$? -lt 64 ]
	@$(BUILD)/vidprobe-sim --rom et4000 --chinese --dump $(BUILD)/chinese.bin >/dev/null; [ $$? -lt 64 ]
	$(BUILD)/show-screen-dump --rows $(PICTURE_ROWS) --png docs/banner.png $(BUILD)/banner.bin
	$(BUILD)/show-screen-dump --rows $(PICTURE_ROWS) --big5 --png docs/chinese.png $(BUILD)/chinese.bin

# ---- the release ------------------------------------------------------------------

# build/dist/VIDPROBE.ZIP, a FreeDOS package of the three programs, the
# manual (docs/vidprobe.txt), the script reference (docs/scrplay.txt), two
# sample scripts, the licence and the sources.  In a git checkout it is the
# last commit's, made in an export of it, and dated by it; a checkout with
# changes is refused.  scripts/dist.sh says how, and what each setting does.
DIST_SITE  ?=
DIST_TEST  ?=
DIST_DATE  ?=
DIST_DIRTY ?=
dist: SETUP_GROUPS := build dist
dist: | setup
	@DIST_SITE=$(call shell_word,$(DIST_SITE)) DIST_TEST=$(call shell_word,$(DIST_TEST)) \
		DIST_DATE=$(call shell_word,$(DIST_DATE)) DIST_DIRTY=$(call shell_word,$(DIST_DIRTY)) \
		sh scripts/dist.sh $(BUILD) $(JOBS)

# ---- everything ------------------------------------------------------------------

# Every suite runs, whatever the ones before it did; then the summary names
# each test that failed and ends make check with a failure.
CHECK_SUITES ?= test sanitize pictures-test dos-check dosbox-test firmware-test dosboxx-test
check:
	@rm -rf $(RESULTS) && mkdir -p $(RESULTS)
	@for suite in $(CHECK_SUITES); do \
		$(MAKE) --no-print-directory $$suite; echo $$? >$(RESULTS)/$$suite.status; \
	done
	@sh scripts/check_summary.sh $(RESULTS) $(CHECK_SUITES)

# ---- VIDPROBE run once ------------------------------------------------------------

# The real program in headless DOSBox: MACHINE one of the machine types of
# scripts/dosbox_machines.txt, ARGS=VIDPROBE's arguments as typed at the DOS
# prompt (a redirection too, which DOS makes).  PC=dosbox-x runs it in
# DOSBox-X instead: MACHINE one of scripts/dosboxx/machines.txt, CPU its
# processor (8086, 286, 386, ...).
MACHINE ?= svga_s3
ARGS    ?=
ifeq ($(origin PC),default) # make's own PC names a Pascal compiler
PC      := dosbox
endif
CPU     ?= 386
# The same on the simulated PC: a VGA with an S3 ROM, or the PC that
# SIM_ARGS, vidprobe-sim's options, set up.
SIM_ARGS ?=

# A setting given to run or run-sim that it does not take stops make with
# one line, before anything is built: a mistyped name, another command's
# setting, CPU without DOSBox-X, a redirection on the simulated PC.
settings_given = $(foreach v,$(.VARIABLES),$(if $(filter command line,$(origin $(v))),$(v)))
refuse_settings = $(foreach v,$(filter-out $(2) JOBS,$(settings_given)),\
	$(error make $(1): $(v) is not a setting of make $(1) (its settings: $(2))))
ifneq ($(filter run,$(MAKECMDGOALS)),)
$(call refuse_settings,run,MACHINE ARGS PC CPU)
ifeq ($(origin CPU):$(PC),command line:dosbox)
$(error make run: CPU is the processor of DOSBox-X: it needs PC=dosbox-x too)
endif
endif
ifneq ($(filter run-sim,$(MAKECMDGOALS)),)
$(call refuse_settings,run-sim,ARGS SIM_ARGS)
ifneq ($(findstring >,$(ARGS))$(findstring <,$(ARGS))$(findstring |,$(ARGS)),)
$(error make run-sim: ARGS '$(ARGS)' holds a redirection, which DOS makes (make run); on the simulated PC SIM_ARGS='--stdout FILE' redirects)
endif
endif

# A value as one word of the shell, whatever it holds.
shell_word = '$(subst ','\'',$(1))'

# Each installs and builds only what it runs.  The build's messages go to
# build/run.log, shown only when the build fails.  A usage error of the
# runner (an unknown machine type, a bad vidprobe-sim option) is one line
# and make's failure.

RUN_LOG := $(BUILD)/run.log
run: SETUP_GROUPS := build png $(if $(filter dosbox-x,$(PC)),dosboxx,dosbox)
run:
	@mkdir -p $(BUILD)
	@echo "Building VIDPROBE.COM and what runs it (messages in $(RUN_LOG))"
	@{ $(MAKE) -s --no-print-directory $(BUILD)/CMakeCache.txt $(if $(filter dosbox-x,$(PC)),$(DOSBOXX_PACKAGES)) \
		SETUP_GROUPS='$(SETUP_GROUPS)' && $(call pictures_configured,$(BUILD)) && \
		$(call cmake_build,VIDPROBE.COM SCRDUMP.COM show-screen-dump); } \
		>$(RUN_LOG) 2>&1 || { tail -n 30 $(RUN_LOG); exit 1; }
	@PC=$(call shell_word,$(PC)) CPU=$(call shell_word,$(CPU)) sh scripts/run_in_dosbox.sh $(DOSDIR) \
		$(BUILD)/show-screen-dump $(call shell_word,$(MACHINE)) $(call shell_word,$(ARGS))

# VIDPROBE's arguments reach it as typed, split at blanks.
run-sim: SETUP_GROUPS := build
run-sim:
	@mkdir -p $(BUILD)
	@echo "Building vidprobe-sim (messages in $(RUN_LOG))"
	@{ $(MAKE) -s --no-print-directory $(BUILD)/CMakeCache.txt SETUP_GROUPS='$(SETUP_GROUPS)' && \
		$(call cmake_build,vidprobe-sim); } >$(RUN_LOG) 2>&1 || { tail -n 30 $(RUN_LOG); exit 1; }
	@args=$(call shell_word,$(ARGS)); set -f; $(BUILD)/vidprobe-sim $(SIM_ARGS) -- $$args; status=$$?; \
		[ $$status -lt 64 ] || exit $$status; echo "ERRORLEVEL $$status (simulated PC)"

# The targets and the settings, one line each, from docs/DEVELOPING.md's tables.
help:
	@sh scripts/make_help.sh docs/DEVELOPING.md

clean:
	rm -rf $(BUILD)
