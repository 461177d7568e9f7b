// VPCAPT FILE: records in FILE everything VIDPROBE's probes look at on this
// PC (capture/capture_format.h), asked as VIDPROBE asks it, so that the PC
// can be replayed and explained on a host with vidprobe-sim --machine FILE.
// It writes one line on standard output when it is done, or one on
// standard error when it cannot, and changes nothing else on the machine.
#ifndef VIDPROBE_CAPTURE_VPCAPT_H
#define VIDPROBE_CAPTURE_VPCAPT_H

#include "machine/program.h"
#include "runtime/sysexits.h"

// The program: VPCAPT FILE, FILE named as DOS keeps it (MYPC.CAP for
// mypc.capture), or a help switch (/?, runtime/command_tail.h) for the
// usage line.  Exit status 0, or EXIT_USAGE (no file named, more than one,
// any other switch, or a DOS device's name), EXIT_CANT_CREATE (the file
// cannot be created, or not put in the old one's place, or is read-only,
// or is where standard output goes), EXIT_IO_ERROR (it could not be
// written whole: a full disk) or EXIT_INTERRUPTED (Ctrl-Break).  An old
// file of the name is replaced only by a whole capture, and a read-only
// one never.
int vpcapt_main(int argc, char** argv);

// The entry routine that calls it (capture/program_entry.cpp; vpcapt_program
// in the host build).
PROGRAM_MAIN(vpcapt);

#endif
