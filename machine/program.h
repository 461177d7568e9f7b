// A program's entry routine.  The start-up code calls it with the
// command-line words (argv[0] is a fixed name, argv[argc] is null) after the
// static constructors have run, and ends the process with its result as
// the exit status through process_exit, which flushes standard output.
//
//   - On DOS (runtime/dos/startup.cpp) a program is one .COM file and its
//     entry routine is program_main.  A program of the library kit includes
//     this header and defines it:
//         int program_main(int argc, char** argv) { ... }
//     (the declaration below gives it C linkage, which the start-up code
//     calls it by).
//   - In the host build several programs share one executable (the tests
//     run all of them), so PROGRAM_MAIN(name) defines name_program instead,
//     and tools/host_start.h runs it on a simulated PC.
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

#endif
