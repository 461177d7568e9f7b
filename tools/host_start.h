// The host build's start-up code, as runtime/dos/startup.cpp is the DOS
// one: host_start runs a program's entry routine (PROGRAM_MAIN,
// machine/program.h) as a process of the simulated PC `pc` and ends the
// process with the routine's result through process_exit, which flushes
// standard output.  Gives the process's exit status.
//
// The words the routine gets are split from a command tail by the DOS
// start-up's own split (runtime/command_tail.h): host_start_tail takes the
// tail as DOS would give it (" /?", say), host_start makes one of
// `arguments` in which each word that is empty or holds a blank or a tab is
// double-quoted, so that the routine gets them back as they were (a word
// holding a double quote or a carriage return does not come back whole).
// A host tail has no length limit; the PSP's is the DOS start-up's.
#ifndef VIDPROBE_TOOLS_HOST_START_H
#define VIDPROBE_TOOLS_HOST_START_H

#include "sim/sim_pc.h"

#include <string>
#include <vector>

using ProgramMain = int (*)(int argc, char** argv);

int host_start_tail(sim::SimPC& pc, ProgramMain program, const std::string& tail);
int host_start(sim::SimPC& pc, ProgramMain program, const std::vector<std::string>& arguments);

#endif
