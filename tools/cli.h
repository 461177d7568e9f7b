// What the host tools share on their command lines: the one-line error
// with its exit status (runtime/sysexits.h), the options as a table read
// with getopt_long, the help text made from that table, and the values
// that more than one tool takes.
#ifndef VIDPROBE_TOOLS_CLI_H
#define VIDPROBE_TOOLS_CLI_H

#include "runtime/sysexits.h"
#include "sim/sim_pc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cli {

// The tool's name at the start of its error lines.
void set_tool_name(const char* name);

// "NAME: problem" on stderr, then the end of the tool with `status`.
[[noreturn]] void fail(int status, const std::string& problem);

// Flushes standard output; when `what` (the tool's product) did not all
// get there (a full disk, a closed pipe), fails with EXIT_IO_ERROR.
void finish_output(const char* what);

// One long option, --name.  `value` says in the help what its value is
// (nullptr: it takes none); `help` is its text there, lines parted by "\n".
// `apply` gets the value: "--name VALUE" and "--name=VALUE" give it alike;
// an optional value comes only as "--name=VALUE" and is nullptr when left
// out.  Adding an option is adding one of these to a tool's table.
struct Option {
    const char* name;
    const char* value;
    bool value_optional;
    const char* help;
    std::function<void(const char* value)> apply;
};

// Reads the command line in order: each option goes to its `apply`, each
// word that is not an option to `operand`.  -h and --help print `usage`
// and end the tool with status 0 (EXIT_IO_ERROR when it could not be
// written: finish_output); an unknown option, or a value missing or
// given where none is taken, fails with EXIT_USAGE.  Gives the index in argv
// of the first word after "--" (argc when there is none).
int read_options(int argc, char** argv, const std::vector<Option>& options, const std::string& usage,
                 const std::function<void(const char* word)>& operand);

// The options' part of a help text: one entry per option, then --help.
std::string options_help(const std::vector<Option>& options);

// The options as a usage line names them: "[--name VALUE] [--flag]".
std::string options_synopsis(const std::vector<Option>& options);

// An option's file name; fails with EXIT_USAGE when it is empty.
std::string file_value(const char* option, const char* text);

// A whole number in decimal or 0x-hex from low to high, nothing around it;
// fails with EXIT_USAGE naming the option otherwise.
long number_value(const char* option, const char* text, long low, long high);

// --adapter's value: ega, vga or mga.
sim::Adapter adapter_value(const char* text);

} // namespace cli

#endif
