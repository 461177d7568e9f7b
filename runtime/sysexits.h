// The exit statuses of a program's own errors, the values BSD's
// <sysexits.h> gives them, so that a batch file or a shell script can tell
// what went wrong.  The DOS start-up code, the player, VPCAPT and the host
// tools use these and no others.
#ifndef VIDPROBE_RUNTIME_SYSEXITS_H
#define VIDPROBE_RUNTIME_SYSEXITS_H

constexpr int EXIT_USAGE = 64;       // a bad option, argument or value (EX_USAGE)
constexpr int EXIT_DATA_ERROR = 65;  // malformed input, such as a script line (EX_DATAERR)
constexpr int EXIT_NO_INPUT = 66;    // an input file that cannot be opened or read (EX_NOINPUT)
constexpr int EXIT_NO_MEMORY = 71;   // the program cannot start: too little memory, or a processor before the 386
                                     // (EX_OSERR; the start-up code, runtime/dos/crt0.asm)
constexpr int EXIT_CANT_CREATE = 73; // an output file that cannot be created or written (EX_CANTCREAT)
constexpr int EXIT_IO_ERROR = 74;    // an output file that could not be written whole (EX_IOERR)
constexpr int EXIT_INTERRUPTED = 75; // stopped by Ctrl-Break, nothing replaced: run it again (EX_TEMPFAIL)

#endif
