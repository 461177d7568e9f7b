// The host build's start-up code, as runtime/dos/startup.cpp is the DOS
// one: host_start runs a program's entry routine (PROGRAM_MAIN,
// machine/program.h) as a process of the simulated PC `pc` and ends the
// process with the routine's result through process_exit, which flushes
// standard output.  Gives the process's exit status.
//
// host_start_tail takes a command tail as DOS would give it (" /?", say)
// and splits it with the DOS start-up's own split (runtime/command_tail.h);
// a host tail has no length limit, the PSP's is the DOS start-up's.
// host_start gives the routine `arguments` as they are, after the argv[0]
// that the split gives: they are host words (a host file name may hold a
// double quote), and quotes are a matter of DOS command tails.
#ifndef VIDPROBE_TOOLS_HOST_START_H
#define VIDPROBE_TOOLS_HOST_START_H

#include "sim/sim_pc.h"

#include <string>
#include <vector>

using ProgramMain = int (*)(int argc, char** argv);

int host_start_tail(sim::SimPC& pc, ProgramMain program, const std::string& tail);
int host_start(sim::SimPC& pc, ProgramMain program, const std::vector<std::string>& arguments);

#endif
