// The host build's start-up code, as runtime/dos/startup.cpp is the DOS
// one: host_start runs a program's entry routine (PROGRAM_MAIN,
// machine/program.h) as a process of the simulated PC `pc`, ends it through
// process_exit, which flushes standard output, and gives its exit status.
//
// host_start_tail splits a command tail as DOS gives it (" /?", say) with
// the DOS start-up's own split (runtime/command_tail.h), with no length
// limit.  host_start passes `arguments` as they are, after argv[0]: they
// are host words, in which a double quote is a file name's own.

#ifndef VIDPROBE_TOOLS_HOST_START_H
#define VIDPROBE_TOOLS_HOST_START_H

#include "sim/sim_pc.h"

#include <string>
#include <vector>

using ProgramMain = int (*)(int argc, char** argv);

int host_start_tail(sim::SimPC& pc, ProgramMain program, const std::string& tail);
int host_start(sim::SimPC& pc, ProgramMain program, const std::vector<std::string>& arguments);

#endif
