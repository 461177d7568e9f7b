// VPCAPT FILE: records in FILE everything VIDPROBE's probes look at on this
// PC (capture/capture_format.h), asked as VIDPROBE asks it, so that the PC
// can be replayed and explained on a host with vidprobe-sim --machine FILE.
// It writes one line on standard output when it is done, or one on
// standard error when it cannot, and changes nothing else on the machine.
#ifndef VIDPROBE_CAPTURE_VPCAPT_H
#define VIDPROBE_CAPTURE_VPCAPT_H

constexpr int VPCAPT_EXIT_USAGE = 64;       // no file named
constexpr int VPCAPT_EXIT_CANT_CREATE = 73; // the file cannot be created (a bad name, no such folder)
constexpr int VPCAPT_EXIT_IO_ERROR = 74;    // the file cannot be written whole (a full disk)

// The program: VPCAPT FILE (or /? for the usage line).
int vpcapt_main(int argc, char** argv);

#endif
