// Reading one script line into a routine name and its arguments
// (player-internal).
#ifndef VIDPROBE_PLAYER_SCRIPT_LINE_H
#define VIDPROBE_PLAYER_SCRIPT_LINE_H

#include "machine/machine.h"

#include <stdint.h>

constexpr int ARGS_MAX = 8;

enum ArgKind : char {
    ARG_NUMBER = 'n',
    ARG_TEXT = 't',
    ARG_REGION = 'b',
    ARG_WORD = 'w', // a bare word (dump's file name)
};

struct Arg {
    ArgKind kind;
    int32_t number;
    RealAddress address;
    int length;       // ARG_TEXT: its bytes (a NUL after them)
    const char* word; // ARG_WORD: NUL-terminated in the line
};

struct ScriptLine {
    const char* name; // nullptr for an empty line
    int arg_count;
    Arg args[ARGS_MAX];
    const char* bad_token; // the malformed argument, when there is one
};

// Splits the line in place; gives nullptr, or what is wrong with it.
const char* parse_script_line(char* line, ScriptLine& out);

#endif
