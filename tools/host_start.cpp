#include "tools/host_start.h"

#include "runtime/command_tail.h"
#include "runtime/console.h"

namespace {

// The routine of the process being started; the simulated PC runs plain
// function pointers.
ProgramMain started = nullptr;

int start(int argc, char** argv) { process_exit(static_cast<uint8_t>(started(argc, argv))); }

// A word of a command tail, quoted where the split would cut it or drop it.
std::string tail_word(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t") == std::string::npos)
        return word;
    return '"' + word + '"';
}

} // namespace

int host_start_tail(sim::SimPC& pc, ProgramMain program, const std::string& tail)
{
    std::vector<char> text(tail.size() + 1);
    std::vector<char*> argv(COMMAND_WORDS_MAX + 2);
    int argc = split_command_tail(tail.data(), static_cast<int>(tail.size()), text.data(), argv.data());
    started = program;
    return pc.run(start, std::vector<std::string>(argv.begin(), argv.begin() + argc));
}

int host_start(sim::SimPC& pc, ProgramMain program, const std::vector<std::string>& arguments)
{
    std::string tail;
    for (const std::string& word : arguments)
        tail += ' ' + tail_word(word);
    return host_start_tail(pc, program, tail);
}
