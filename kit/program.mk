# Builds a DOS program with the library kit:
#
#     make -f KIT/program.mk NAME.com
#
# compiles NAME.cpp in the current folder and links it with the kit into
# NAME.com, a tiny-model .COM program.  A program of several files: a
# Makefile of its own that includes this file and names the other objects,
#
#     include KIT/program.mk
#     NAME.com: more.o
#
# CXXFLAGS adds compiler flags (warnings, say) to the kit's DOS_CXXFLAGS,
# which every object must be built with (flags.mk).  `make clean` removes
# what this file builds.
#
#     make -f KIT/program.mk run-NAME [MACHINE=svga_s3] [ARGS=...]
#
# builds NAME.com and runs it in a headless DOSBox of that machine type with
# that command line: what it wrote on standard output, then its ERRORLEVEL.
KIT := $(patsubst %/,%,$(dir $(lastword $(MAKEFILE_LIST))))
include $(KIT)/flags.mk

# Every object carries the evidence of its calling convention
# (machine/calling_convention.h), whatever it includes itself, for the
# linker script to check; each object's header dependencies go to NAME.d.
KIT_CXXFLAGS := -I $(KIT)/include -include machine/calling_convention.h -MMD -MP

%.o: %.cpp
	g++ $(DOS_CXXFLAGS) $(CXXFLAGS) $(KIT_CXXFLAGS) -c $< -o $@

# An object compiled some other way may carry no evidence at all, and the
# linker script would find nothing wrong: each must have its mark.  The
# .elf is an intermediate, removed once the .com is made.
%.com: %.o $(KIT)/lib/crt0.o $(KIT)/lib/libvidscreen.a $(KIT)/lib/com.ld
	@for o in $(filter %.o,$(filter-out $(KIT)/%,$^)); do \
		objdump -h $$o | grep -Eq ' \.program_(not_)?dos ' || { echo "$$o: not compiled with the kit's flags and" \
			"machine/calling_convention.h: compile every object with program.mk's rule" >&2; exit 1; }; \
	done
	ld $(DOS_LDFLAGS) -T $(KIT)/lib/com.ld -o $@.elf $(KIT)/lib/crt0.o $(filter %.o,$(filter-out $(KIT)/%,$^)) \
		$(KIT)/lib/libvidscreen.a
	objcopy -O binary $@.elf $@
	rm -f $@.elf

# NAME.o of a NAME.cpp here is only a step to NAME.com, which make would
# remove, and so compile again on the next run: it stays.
.SECONDARY: $(patsubst %.cpp,%.o,$(wildcard *.cpp))

MACHINE ?= svga_s3
ARGS ?=
run-%: %.com
	@sh $(KIT)/dosbox/run_program.sh $< '$(subst ','\'',$(MACHINE))' '$(subst ','\'',$(ARGS))'

# Not the default goal: that stays the including Makefile's first target.
kit_default_goal := $(.DEFAULT_GOAL)
.PHONY: clean
clean:
	rm -f *.o *.d *.com *.com.elf
.DEFAULT_GOAL := $(kit_default_goal)

-include $(wildcard *.d)
