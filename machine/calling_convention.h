// The DOS build's calling convention, checked when a program is linked.
//
// Every object of a DOS program, the library kit's and the program's own,
// must be compiled with -DVIDPROBE_DOS (the DOS half of machine.h) and
// -mregparm=3 (the first three arguments in EAX, EDX and ECX), as the
// DOS_CXXFLAGS of machine/dos/flags.mk give them: an object built otherwise
// links and then goes wrong at run time.  The compiler tells the linker
// neither flag, so each object that includes this header carries evidence
// of both:
//   - one byte in section .program_dos when built with -DVIDPROBE_DOS, in
//     .program_not_dos when built without (32-bit code only, so the host
//     build, 64-bit, carries nothing);
//   - a probe function in section .program_probe that gives back its third
//     argument: with -mregparm=3 its code is "movl %ecx, %eax; retl", 5
//     bytes; with the arguments on the stack it is longer.
// The linker script (machine/dos/com.ld) keeps these sections out of the
// program's image and fails the link, saying which flag is missing, unless
// .program_not_dos is empty and .program_probe holds 5 bytes for each
// object's marker byte.
#ifndef VIDPROBE_MACHINE_CALLING_CONVENTION_H
#define VIDPROBE_MACHINE_CALLING_CONVENTION_H

#if defined(__i386__)
#if defined(VIDPROBE_DOS)
[[gnu::section(".program_dos"), gnu::used]] static const char vidprobe_convention_marker = 1;
#else
[[gnu::section(".program_not_dos"), gnu::used]] static const char vidprobe_convention_marker = 0;
#endif
// Compiled the same way at every optimisation level, so that only the
// convention changes its size.
[[gnu::section(".program_probe"), gnu::used, gnu::noinline, gnu::optimize("Os"), gnu::no_stack_protector]]
static int vidprobe_convention_probe(int, int, int third) { return third; }
#endif

#endif
