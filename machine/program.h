// A program's entry routine, which the start-up code calls after the static
// constructors, with the command-line words (argv[0] a fixed name, argv[argc]
// null); its result is the exit status.  A DOS program defines program_main;
// PROGRAM_MAIN(name) gives each of the host build's programs, which share one
// executable, a name_program of its own.
#ifndef VIDPROBE_MACHINE_PROGRAM_H
#define VIDPROBE_MACHINE_PROGRAM_H

#include "machine/calling_convention.h"

// Declared in both builds, so that a DOS program compiled without
// -DVIDPROBE_DOS still links far enough to be told so (calling_convention.h).
extern "C" int program_main(int argc, char** argv);

#if defined(VIDPROBE_DOS)
#define PROGRAM_MAIN(name) extern "C" int program_main(int argc, char** argv)
#else
#define PROGRAM_MAIN(name) int name##_program(int argc, char** argv)
#endif

// The on-demand part of a DOS program (machine/dos/com.ld): code marked
// ON_DEMAND, with what the compiler finds that only such code calls, and
// data marked ON_DEMAND_DATA.  It runs, and is read, only after the program
// has decided that it needs it: VIDPROBE.COM holds it packed and unpacks it
// then; other programs load it with the rest.  (Cold code, so the compiler
// also lays out its callers' paths to it as rarely taken.)
#define ON_DEMAND [[gnu::cold, gnu::noinline]]
#if defined(VIDPROBE_DOS)
#define ON_DEMAND_DATA [[gnu::section(".on_demand.rodata")]]
#else
#define ON_DEMAND_DATA
#endif

#endif
