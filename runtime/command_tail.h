// A program's command-line words from its command tail, split as DOS C
// runtimes split it: words are separated by blanks and tabs, a double-quoted
// run may hold blanks and tabs (the quotes themselves are dropped, so "" is
// an empty word), and a carriage return ends the tail.  argv[0] is a fixed
// name: these programs do not use it, and looking up the path in the
// environment would cost bytes.  Both start-ups split with it: the DOS one
// the PSP's tail, the host one a tail it is given (host_start_tail).
#ifndef VIDPROBE_RUNTIME_COMMAND_TAIL_H
#define VIDPROBE_RUNTIME_COMMAND_TAIL_H

// Words after the first are dropped.
constexpr int COMMAND_WORDS_MAX = 64;

// In a namespace of its own, so that a program linking the library kit
// keeps the name for itself.
namespace runtime_internal {

// Splits `length` bytes of `tail` into `words`, which has room for
// length + 1 bytes (every word keeps its NUL), and points argv[1..] at them;
// argv has room for COMMAND_WORDS_MAX + 2 pointers, and argv[argc] is null.
// Gives argc, 1 and more.
int split_command_tail(const char* tail, int length, char* words, char** argv);

} // namespace runtime_internal

using runtime_internal::split_command_tail;

#endif
