// From the start-up code (crt0.asm, which has run the static constructors)
// to the program's entry routine: the command-line words from the PSP's
// command tail (command_tail.h), then program_main(argc, argv), then the
// end of the process with its result.
#include "machine/machine.h"
#include "machine/program.h"
#include "runtime/command_tail.h"
#include "runtime/console.h"

namespace {

// The PSP's command tail: a length byte at 80h, then at most 127 bytes.
constexpr int TAIL_BYTES = 128;

char words[TAIL_BYTES + 1];
char* argv_table[COMMAND_WORDS_MAX + 2];

// The PSP is at offset 0 of the program's segment, so in the tiny model
// its command tail is plain memory at 80h: the length, then the text.  The
// empty asm hides the constant address, which the compiler would take for
// an access near a null pointer.
const char* psp_bytes(uintptr_t offset)
{
    asm("" : "+r"(offset));
    return reinterpret_cast<const char*>(offset);
}

} // namespace

extern "C" [[noreturn]] void dos_start()
{
    const char* tail = psp_bytes(0x81);
    int length = static_cast<uint8_t>(tail[-1]);
    if (length > TAIL_BYTES - 1)
        length = TAIL_BYTES - 1;
    int argc = split_command_tail(tail, length, words, argv_table);
    int status = program_main(argc, argv_table);
    process_exit(static_cast<uint8_t>(status));
}
