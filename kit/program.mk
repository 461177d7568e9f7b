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
# which every object must be built with (flags.mk).
KIT := $(patsubst %/,%,$(dir $(lastword $(MAKEFILE_LIST))))
include $(KIT)/flags.mk

%.o: %.cpp
	g++ $(DOS_CXXFLAGS) $(CXXFLAGS) -I $(KIT)/include -c $< -o $@

%.com: %.o $(KIT)/lib/crt0.o $(KIT)/lib/libvidscreen.a $(KIT)/lib/com.ld
	ld $(DOS_LDFLAGS) -T $(KIT)/lib/com.ld -o $*.elf $(KIT)/lib/crt0.o $(filter %.o,$(filter-out $(KIT)/%,$^)) \
		$(KIT)/lib/libvidscreen.a
	objcopy -O binary $*.elf $@
