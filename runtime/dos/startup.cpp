// From the start-up code (crt0.S, which has run the static constructors)
// to the program's entry routine: the command-line words from the PSP's
// command tail, split at blanks and tabs as DOS C runtimes split them (a
// double-quoted run may hold blanks; the quotes are dropped), then
// program_main(argc, argv), then the end of the process with its result.
// argv[0] is a fixed name: these programs do not use it, and looking up the
// path in the environment would cost bytes.
#include "machine/machine.h"
#include "machine/program.h"
#include "runtime/console.h"

namespace {

constexpr int TAIL_BYTES = 128;
constexpr int ARGS_MAX = 64;

char words[TAIL_BYTES + 1];
char* argv_table[ARGS_MAX + 2];
char program_name[] = "PROGRAM";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The PSP is at offset 0 of the program's segment, so in the tiny model
// its command tail is plain memory at 80h: the length, then the text.  The
// empty asm hides the constant address, which the compiler would take for
// an access near a null pointer.
const char* psp_bytes(uintptr_t offset)
{
    asm("" : "+r"(offset));
    return reinterpret_cast<const char*>(offset);
}

int split_command_tail()
{
    const char* tail = psp_bytes(0x81);
    int length = static_cast<uint8_t>(tail[-1]);
    if (length > TAIL_BYTES - 1)
        length = TAIL_BYTES - 1;
    int argc = 1;
    argv_table[0] = program_name;
    int in = 0, out = 0;
    while (argc <= ARGS_MAX) {
        while (in < length && is_blank(tail[in]))
            ++in;
        if (in >= length || tail[in] == '\r')
            break;
        argv_table[argc++] = &words[out];
        bool quoted = false;
        while (in < length && tail[in] != '\r' && (quoted || !is_blank(tail[in]))) {
            char c = tail[in++];
            if (c == '"')
                quoted = !quoted;
            else
                words[out++] = c;
        }
        words[out++] = '\0';
    }
    argv_table[argc] = nullptr;
    return argc;
}

} // namespace

extern "C" [[noreturn]] void dos_start()
{
    int argc = split_command_tail();
    int status = program_main(argc, argv_table);
    process_exit(static_cast<uint8_t>(status));
}
