// A program's command-line words from its command tail, split as DOS C
// runtimes split it: words are separated by blanks and tabs, a double-quoted
// run may hold blanks and tabs (the quotes themselves are dropped, so "" is
// an empty word), and a carriage return ends the tail.  argv[0] is a fixed
// name, not the program's path, which would cost bytes to look up.  Then
// DOS's switches among the words.
#ifndef VIDPROBE_RUNTIME_COMMAND_TAIL_H
#define VIDPROBE_RUNTIME_COMMAND_TAIL_H

// The most words a tail gives; the words after them are dropped.
constexpr int COMMAND_WORDS_MAX = 64;

// In a namespace of its own, so that a program linking the library kit
// keeps the name for itself.
namespace runtime_internal {

// Splits `length` bytes of `tail` into `words` (room for length + 1 bytes:
// each word keeps its NUL) and points argv[1..] at them; argv has room for
// COMMAND_WORDS_MAX + 2 pointers.  Returns argc, at least 1 (argv[0] alone);
// argv[argc] is null.
int split_command_tail(const char* tail, int length, char* words, char** argv);

// DOS's switches: a word that begins with / or - is a switch, never a
// file's name; a file whose name begins with - is named with its folder
// (.\-X.CAP).  The first switch of argv[1..], wherever it stands, answers
// the command line: a help switch (? H or HELP in any letter case after
// /, - or --: /? -h --help /HELP) writes `usage` on standard output and
// gives 0; any other is refused with "PROGRAM: invalid switch /X" and the
// usage on standard error (runtime/error_line.h), EXIT_USAGE.  -1: there
// is no switch.
int answer_switches(int argc, char** argv, const char* program, const char* usage);

} // namespace runtime_internal

using runtime_internal::answer_switches;
using runtime_internal::split_command_tail;

#endif
