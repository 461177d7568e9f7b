#include "runtime/host/startup.h"

#include "runtime/console.h"

namespace {

// The routine of the process being started; the simulated PC runs plain
// function pointers.
ProgramMain started = nullptr;

int start(int argc, char** argv) { process_exit(static_cast<uint8_t>(started(argc, argv))); }

} // namespace

int host_start(sim::SimPC& pc, ProgramMain program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {"PROGRAM"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    started = program;
    return pc.run(start, words);
}
