// The numbers of the start-up guard (guard.inc) and of the start-up code
// (crt0.asm), for nasm: see machine/dos/asm_facts.h.
#include "machine/bios.h"
#include "machine/dos/asm_facts.h"
#include "runtime/dos_file.h"
#include "runtime/sysexits.h"

void start_facts()
{
    ASM_FACT(DOS_WRITE, DOS_WRITE);
    ASM_FACT(DOS_EXIT, DOS_EXIT);
    ASM_FACT(DOS_STDOUT, DOS_STDOUT);
    ASM_FACT(DOS_STDERR, DOS_STDERR);
    ASM_FACT(EXIT_NO_MEMORY, EXIT_NO_MEMORY);
}
