# How code is compiled and linked for DOS: 16-bit code for a 386 without a
# coprocessor, freestanding, tiny model.  The project's Makefile and the
# library kit's programs use these same lines.

# The freestanding subset of C++ that both builds share.
FREESTANDING_FLAGS := -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics

# -mregparm=3 and -DVIDPROBE_DOS are part of the calling convention: every
# object of a program must be built with them.  -fno-jump-tables and -fno-tree-loop-distribute-patterns keep the
# code free of tables and of calls to memset/memcpy that no library provides.
DOS_CXXFLAGS := -m16 -march=i386 -std=c++20 -Os -DVIDPROBE_DOS $(FREESTANDING_FLAGS) \
	-fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie -fno-stack-protector \
	-mno-80387 -mno-sse -mno-mmx -mregparm=3 -mpreferred-stack-boundary=2 \
	-ffunction-sections -fdata-sections \
	-fno-tree-loop-distribute-patterns -fno-jump-tables
DOS_ASFLAGS := -m16 -march=i386
DOS_LDFLAGS := -m elf_i386 --gc-sections -z noexecstack --no-warn-rwx-segments
