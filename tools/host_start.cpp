#include "tools/host_start.h"

#include "runtime/command_tail.h"
#include "runtime/console.h"

namespace {

// The routine of the process being started; the simulated PC runs plain
// function pointers.
ProgramMain started = nullptr;

int start(int argc, char** argv) { process_exit(static_cast<uint8_t>(started(argc, argv))); }

// The words of a command tail, argv[0] first.
std::vector<std::string> tail_words(const std::string& tail)
{
    std::vector<char> text(tail.size() + 1);
    std::vector<char*> argv(COMMAND_WORDS_MAX + 2);
    int argc = split_command_tail(tail.data(), static_cast<int>(tail.size()), text.data(), argv.data());
    return std::vector<std::string>(argv.begin(), argv.begin() + argc);
}

} // namespace

int host_start_tail(sim::SimPC& pc, ProgramMain program, const std::string& tail)
{
    started = program;
    return pc.run(start, tail_words(tail));
}

int host_start(sim::SimPC& pc, ProgramMain program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = tail_words("");
    words.insert(words.end(), arguments.begin(), arguments.end());
    started = program;
    return pc.run(start, words);
}
