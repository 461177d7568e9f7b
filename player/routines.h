// The script language: every routine of the text-screen library, and the
// player's own "dump", in one table (player-internal).  The player finds a
// line's routine there, checks its arguments against it and makes its
// call; `scrplay --list` prints it; the tests call every routine from it.
#ifndef VIDPROBE_PLAYER_ROUTINES_H
#define VIDPROBE_PLAYER_ROUTINES_H

#include "player/script_line.h"

#include <stdint.h>

struct Routine {
    const char* name;
    // The arguments' names, a blank between two.  The name gives the kind
    // (routine_arg_kind): the arguments are written in this order.
    const char* args;
    // Makes the call.  A routine that returns a value hands it to the
    // player, which writes "NAME -> VALUE" after the call; a call that
    // finds its arguments wrong (dump's file, a position past its text's
    // end) hands it the exit status of that error, its line written already.
    void (*call)(const Arg* args);
};

extern const Routine ROUTINES[];
extern const int ROUTINE_COUNT;

// The kind of the argument whose name starts at `name` (and ends at a
// blank or at the end): "text" a text, "buffer" one of the player's
// SavedRegions, "name" a file name, any other a number.
ArgKind routine_arg_kind(const char* name);

#endif
