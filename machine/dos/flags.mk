# How code is compiled and linked for DOS: 16-bit code for a 386 without a
# coprocessor, freestanding, tiny model.  The project's own build
# (CMakeLists.txt, which has make read them out) and the library kit's
# programs use these same lines.

# The freestanding subset of C++ that both builds share.
FREESTANDING_FLAGS := -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics

# Size tuning on top of -Os.  Each flag stays because VIDPROBE.COM packs
# smaller with it (scripts/flag_study.sh prints what each one saves).
DOS_SIZE_FLAGS :=
DOS_SIZE_FLAGS += -fomit-frame-pointer         # no BP frame to set up, and one register more
DOS_SIZE_FLAGS += -fno-caller-saves            # values live across calls sit in call-saved registers
DOS_SIZE_FLAGS += -fno-move-loop-invariants    # invariants stay put instead of holding a register
DOS_SIZE_FLAGS += -malign-data=abi             # arrays aligned as their type needs, not to 32 bytes
DOS_SIZE_FLAGS += -fno-early-inlining          # small functions stay calls until the whole program is seen
DOS_SIZE_FLAGS += -fno-shrink-wrap             # one prologue at the entry, not copies on each path

# -mregparm=3 and -DVIDPROBE_DOS are part of the calling convention: every
# object of a program must be built with them.  -fno-jump-tables and
# -fno-tree-loop-distribute-patterns keep the code free of tables and of
# calls to memset/memcpy that no library provides.
# -fno-reorder-blocks-and-partition: cold code is the on-demand part
# (com.ld), so no function is split into a cold part that its hot part
# could reach before the program brings that part in.
DOS_CXXFLAGS := -m16 -march=i386 -std=c++20 -Os $(DOS_SIZE_FLAGS) -DVIDPROBE_DOS $(FREESTANDING_FLAGS) \
	-fno-asynchronous-unwind-tables -fno-unwind-tables -fno-pic -fno-pie -fno-stack-protector \
	-mno-80387 -mno-sse -mno-mmx -mregparm=3 -mpreferred-stack-boundary=2 \
	-ffunction-sections -fdata-sections \
	-fno-tree-loop-distribute-patterns -fno-jump-tables -fno-reorder-blocks-and-partition
DOS_LDFLAGS := -m elf_i386 --gc-sections -z noexecstack --no-warn-rwx-segments

# Link-time optimisation, for the project's own programs: the objects carry
# the compiler's intermediate code and ordinary code alike (fat), so the
# same objects, and the library kit's archive made of them, still link into
# a program built without it, with ld alone.  The optimising link runs the
# compiler again: g++ with the compile flags, the LTO flags, DOS_LTO_LDFLAGS
# and each of DOS_LDFLAGS passed on to the linker.
DOS_LTO_FLAGS := -flto -ffat-lto-objects
DOS_LTO_LDFLAGS := -nostdlib -static -no-pie -Wl,--build-id=none
