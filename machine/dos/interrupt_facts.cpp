// The layouts of interrupt.asm, for nasm: see machine/dos/asm_facts.h.
#include "machine/bios.h"
#include "machine/dos/asm_facts.h"
#include "machine/machine.h"

#include <stddef.h>

// Turns the field offsets and sizes of RegisterSet and CriticalError, plus one answer code, into
// text lines for nasm. Nothing here does work at run time: each value is a compile-time constant,
// so a field moved or resized in the headers reaches the assembly source at the next build.
void interrupt_facts()
{
    // RegisterSet, which the thunks load and store.
    ASM_FACT(REGISTER_SET_AX, offsetof(RegisterSet, ax));
    ASM_FACT(REGISTER_SET_BX, offsetof(RegisterSet, bx));
    ASM_FACT(REGISTER_SET_CX, offsetof(RegisterSet, cx));
    ASM_FACT(REGISTER_SET_DX, offsetof(RegisterSet, dx));
    ASM_FACT(REGISTER_SET_SI, offsetof(RegisterSet, si));
    ASM_FACT(REGISTER_SET_DI, offsetof(RegisterSet, di));
    ASM_FACT(REGISTER_SET_BP, offsetof(RegisterSet, bp));
    ASM_FACT(REGISTER_SET_ES, offsetof(RegisterSet, es));
    ASM_FACT(REGISTER_SET_DS, offsetof(RegisterSet, ds));
    ASM_FACT(REGISTER_SET_CARRY, offsetof(RegisterSet, carry));
    // An offset does not tell nasm how wide the field is, so the size goes with it.
    ASM_FACT(REGISTER_SET_CARRY_BYTES, sizeof(RegisterSet::carry));

    // CriticalError, which the int 24h handler fills, and its answer.
    ASM_FACT(CRITICAL_ERROR_AX, offsetof(CriticalError, ax));
    ASM_FACT(CRITICAL_ERROR_AX_BYTES, sizeof(CriticalError::ax));
    ASM_FACT(CRITICAL_ERROR_DI, offsetof(CriticalError, di));
    ASM_FACT(CRITICAL_ERROR_DI_BYTES, sizeof(CriticalError::di));
    ASM_FACT(CRITICAL_ERROR_SEEN, offsetof(CriticalError, seen));
    ASM_FACT(CRITICAL_ERROR_SEEN_BYTES, sizeof(CriticalError::seen));
    // The first argument only becomes text and the second is the constant from machine/bios.h,
    // giving "->CRITICAL_FAIL 3".
    ASM_FACT(CRITICAL_FAIL, CRITICAL_FAIL);
}
