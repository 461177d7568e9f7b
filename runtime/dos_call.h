// What the DOS file calls share (runtime-internal: dos_file.cpp and
// dos_replace.cpp): the one way into int 21h, which keeps the last failure
// for dos_failure_words, and the parts of a path.
#ifndef VIDPROBE_RUNTIME_DOS_CALL_H
#define VIDPROBE_RUNTIME_DOS_CALL_H

#include "machine/machine.h"

// In a namespace of its own, so that a program linking the library kit
// keeps the names for itself.
namespace dos_file_internal {

// The last call that failed: DOS's error code, and the critical error that
// failed it, if one did.
struct Failure {
    uint16_t code;
    CriticalError critical;
};
extern Failure failure;

// Every call goes through here, so that a failure is the call's own: the
// critical error of an earlier call is forgotten first.
void call(RegisterSet& r);
// A function that takes a handle in BX and nothing else.
RegisterSet handle_call(uint16_t ax, int handle);
// A function that names a file at DS:DX; the first such call makes a
// critical error fail the call from then on.
RegisterSet with_name(uint16_t ax, RealAddress name);
// AX, or -1 when DOS refused.
int result(const RegisterSet& r);

// Copies `words` with its NUL; gives where the NUL went.
char* put_words(char* to, const char* words);
// Where the last part of a path begins: after its drive and folders.
int last_part(const char* path);

} // namespace dos_file_internal

#endif
