// Machine services of the DOS build: software interrupts through the
// thunks of interrupt.S, block moves with rep movsw and rep stosw (the byte
// and word accesses are inline in machine.h).  Tiny model: the program's
// data segment is DS.
#include "machine/machine.h"

extern "C" void dos_int10(RegisterSet* r);
extern "C" void dos_int16(RegisterSet* r);
extern "C" void dos_int21(RegisterSet* r);

void bios_video(RegisterSet& r) { dos_int10(&r); }
void bios_keyboard(RegisterSet& r) { dos_int16(&r); }
void dos_call(RegisterSet& r) { dos_int21(&r); }

void copy_real_words(RealAddress dest, RealAddress src, uint16_t count)
{
    uint16_t si = src.offset, di = dest.offset;
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w3, %%ds\n\tmovw %w4, %%es\n\t"
                 "rep movsw\n\t"
                 "popw %%es\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(count)
                 : "a"(src.segment), "d"(dest.segment)
                 : "memory");
}

void copy_real_bytes(RealAddress dest, RealAddress src, uint16_t count)
{
    // Words while there are two bytes left, then the odd byte: the same
    // bytes in the same order as rep movsb, in half the steps.
    uint16_t si = src.offset, di = dest.offset;
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w3, %%ds\n\tmovw %w4, %%es\n\t"
                 "shrw $1, %%cx\n\trep movsw\n\tadcw %%cx, %%cx\n\trep movsb\n\t"
                 "popw %%es\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(count)
                 : "a"(src.segment), "d"(dest.segment)
                 : "memory", "cc");
}

void fill_real_words(RealAddress dest, uint16_t value, uint16_t count)
{
    uint16_t di = dest.offset;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(di), "+c"(count)
                 : "a"(value), "d"(dest.segment)
                 : "memory");
}

// The two text-screen stores, unrolled by eight: on these runs the loop
// instruction would otherwise cost as much as the stores.
void copy_bytes_to_words(RealAddress dest, RealAddress src, uint8_t high, uint16_t count)
{
    uint16_t si = src.offset, di = dest.offset;
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w4, %%ds\n\tmovw %w5, %%es\n\t"
                 "pushw %%cx\n\tshrw $3, %%cx\n\tjcxz 2f\n"
                 "1:\n\tlodsb\n\tstosw\n\tlodsb\n\tstosw\n\tlodsb\n\tstosw\n\tlodsb\n\tstosw\n\t"
                 "lodsb\n\tstosw\n\tlodsb\n\tstosw\n\tlodsb\n\tstosw\n\tlodsb\n\tstosw\n\tloop 1b\n"
                 "2:\n\tpopw %%cx\n\tandw $7, %%cx\n\tjcxz 4f\n"
                 "3:\n\tlodsb\n\tstosw\n\tloop 3b\n"
                 "4:\n\tpopw %%es\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(count)
                 : "a"(static_cast<uint16_t>(high << 8)), "b"(src.segment), "d"(dest.segment)
                 : "memory", "cc");
}

void fill_every_second_byte(RealAddress dest, uint8_t value, uint16_t count)
{
    uint16_t di = dest.offset;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\t"
                 "pushw %%cx\n\tshrw $3, %%cx\n\tjcxz 2f\n"
                 "1:\n\tstosb\n\tincw %%di\n\tstosb\n\tincw %%di\n\tstosb\n\tincw %%di\n\tstosb\n\tincw %%di\n\t"
                 "stosb\n\tincw %%di\n\tstosb\n\tincw %%di\n\tstosb\n\tincw %%di\n\tstosb\n\tincw %%di\n\tloop 1b\n"
                 "2:\n\tpopw %%cx\n\tandw $7, %%cx\n\tjcxz 4f\n"
                 "3:\n\tstosb\n\tincw %%di\n\tloop 3b\n"
                 "4:\n\tpopw %%es"
                 : "+D"(di), "+c"(count)
                 : "a"(value), "d"(dest.segment)
                 : "memory", "cc");
}

uint16_t find_strided_byte(RealAddress first, uint16_t stride, uint16_t count, uint8_t value)
{
    uint16_t left = count, at = first.offset;
    asm volatile("movw %w3, %%fs\n\t"
                 "jcxz 2f\n"
                 "1:\n\tcmpb %%al, %%fs:(%%bx)\n\tje 2f\n\taddw %%dx, %%bx\n\tloop 1b\n"
                 "2:"
                 : "+c"(left), "+b"(at)
                 : "a"(value), "r"(first.segment), "d"(stride)
                 : "memory", "cc");
    return static_cast<uint16_t>(count - left);
}

RealAddress real_address_of(const void* data)
{
    uint16_t ds;
    asm("movw %%ds, %0" : "=r"(ds));
    return real_address(ds, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data)));
}

void machine_exit(uint8_t status)
{
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | status)) : "memory");
    __builtin_unreachable();
}
