// The boot disk's layout (layout.h), for the boot sector and the monitor:
// see machine/dos/asm_facts.h.
#include "machine/dos/asm_facts.h"
#include "tests/boot/layout.h"

void layout_facts()
{
    using namespace boot_layout;
#define LAYOUT_FACT(name, value) ASM_FACT(name, name);
    BOOT_LAYOUT(LAYOUT_FACT)
#undef LAYOUT_FACT
}
