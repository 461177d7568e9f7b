// Every object of a DOS program must be compiled with -DVIDPROBE_DOS and
// -mregparm=3 (the DOS_CXXFLAGS of machine/dos/flags.mk); the compiler tells
// the linker neither, so each object that includes this header carries
// evidence of both, and machine/dos/com.ld fails the link, naming the flag,
// when an object lacks one.
#ifndef VIDPROBE_MACHINE_CALLING_CONVENTION_H
#define VIDPROBE_MACHINE_CALLING_CONVENTION_H

// A marker byte in .program_dos, or in .program_not_dos without
// -DVIDPROBE_DOS (32-bit code only: the host build carries nothing).
#if defined(__i386__)
#if defined(VIDPROBE_DOS)
[[gnu::section(".program_dos"), gnu::used]] static const char vidprobe_convention_marker = 1;
#else
[[gnu::section(".program_not_dos"), gnu::used]] static const char vidprobe_convention_marker = 0;
#endif
// A probe in .program_probe that gives back its third argument: 5 bytes
// with -mregparm=3 ("movl %ecx, %eax; retl"), more with the arguments on
// the stack.  Compiled the same at every optimisation level, so that only
// the convention changes its size.
[[gnu::section(".program_probe"), gnu::used, gnu::noinline, gnu::optimize("Os"), gnu::no_stack_protector]]
static int vidprobe_convention_probe(int, int, int third) { return third; }
#endif

#endif
