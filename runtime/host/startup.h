// The host build's start-up code, as runtime/dos/startup.cpp is the DOS
// one: host_start runs a program's entry routine (PROGRAM_MAIN,
// machine/program.h) as a process of the simulated PC `pc`, with argv[0]
// the fixed name it has on DOS and then the arguments, and ends the process
// with the routine's result through process_exit, which flushes standard
// output.  Gives the process's exit status.
#ifndef VIDPROBE_MACHINE_HOST_STARTUP_H
#define VIDPROBE_MACHINE_HOST_STARTUP_H

#include "sim/sim_pc.h"

#include <string>
#include <vector>

using ProgramMain = int (*)(int argc, char** argv);

int host_start(sim::SimPC& pc, ProgramMain program, const std::vector<std::string>& arguments);

#endif
