// Machine services of the DOS build: block moves and fills, the
// critical-error and Ctrl-Break vectors, and the exit.  The software
// interrupts are interrupt.asm's, the byte and word accesses inline in
// machine.h.  Tiny model: the program's data segment is DS.
#include "machine/machine.h"
#include "machine/bios.h"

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

// The two text-screen stores, unrolled: a cell costs one store (or a load
// and a store), a pass two or three loop instructions.  The first pass
// jumps into the block part-way to do the cells left over (1..cells a
// pass), so no second loop is needed.
namespace {

// Cells in the first, partial pass (1..per_pass) and the number of passes,
// for count >= 1.
uint16_t first_pass_cells(uint16_t count, uint16_t per_pass)
{
    return static_cast<uint16_t>((count - 1) % per_pass + 1);
}
uint16_t passes(uint16_t count, uint16_t per_pass) { return static_cast<uint16_t>((count - 1) / per_pass + 1); }

// lodsb and stosw are a byte each: a pass of 63 cells is 126 bytes, as far
// back as the loop instruction reaches.
constexpr uint16_t COPY_PASS = 63;
// A pass is as many stores as an 8-bit displacement reaches, three bytes
// each: DI - 127, DI - 125, ... DI + 127.  The odd bias keeps out
// displacement 0, which would be coded shorter than the entry reckons.
constexpr uint16_t FILL_PASS = 128;
constexpr uint16_t FILL_BIAS = 127;

} // namespace

void copy_bytes_to_words(RealAddress dest, RealAddress src, uint8_t high, uint16_t count)
{
    if (count == 0)
        return;
    uint16_t si = src.offset, di = dest.offset, loops = passes(count, COPY_PASS);
    // Every register is taken, so the entry, which fits a byte, travels in
    // AL; the first lodsb overwrites it.
    uint16_t entry = static_cast<uint16_t>(2 * (COPY_PASS - first_pass_cells(count, COPY_PASS)));
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w5, %%es\n\tmovw %%bx, %%ds\n\t"
                 "movzbw %%al, %%bx\n\taddw $1f, %%bx\n\tjmp *%%bx\n"
                 "1:\n\t.rept %c6\n\tlodsb\n\tstosw\n\t.endr\n\t"
                 "loop 1b\n\t"
                 "popw %%es\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(loops)
                 : "a"(static_cast<uint16_t>(high << 8 | entry)), "b"(src.segment), "d"(dest.segment),
                   "i"(COPY_PASS)
                 : "memory", "cc");
}

void fill_every_second_byte(RealAddress dest, uint8_t value, uint16_t count)
{
    if (count == 0)
        return;
    // Store k of the block writes DI + 2k - FILL_BIAS.  The first pass
    // enters at store FILL_PASS - cells, with DI set so that it writes
    // dest; each later pass moves DI on by 2 * FILL_PASS.
    uint16_t cells = first_pass_cells(count, FILL_PASS), loops = passes(count, FILL_PASS);
    uint16_t first_store = static_cast<uint16_t>(FILL_PASS - cells);
    uint16_t di = static_cast<uint16_t>(dest.offset - 2 * first_store + FILL_BIAS);
    uint16_t entry = static_cast<uint16_t>(3 * first_store);
    asm volatile("pushw %%ds\n\tmovw %w4, %%ds\n\t"
                 "addw $2f, %w2\n\tjmp *%w2\n"
                 "1:\n\taddw $2 * %c5, %%di\n"
                 "2:\n\t.set .Lattr_at, -%c6\n\t.rept %c5\n\t"
                 "movb %%al, .Lattr_at(%%di)\n\t.set .Lattr_at, .Lattr_at + 2\n\t.endr\n\t"
                 "decw %%cx\n\tjnz 1b\n\t"
                 "popw %%ds"
                 : "+D"(di), "+c"(loops), "+b"(entry)
                 : "a"(value), "d"(dest.segment), "i"(FILL_PASS), "i"(FILL_BIAS)
                 : "memory", "cc");
}

RealAddress real_address_of(const void* data)
{
    uint16_t ds;
    asm("movw %%ds, %0" : "=r"(ds));
    return real_address(ds, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data)));
}

namespace {
RealAddress replaced_break; // the int 23h handler machine_catch_breaks replaced
} // namespace

// interrupt.asm's int 24h handler stores what DOS said here, through CS.
CriticalError machine_critical_error_record;

void machine_fail_critical_errors() { dos_set_vector(CRITICAL_ERROR_VECTOR, real_address_of(critical_error_handler)); }

const CriticalError& machine_critical_error() { return machine_critical_error_record; }

void machine_forget_critical_error() { machine_critical_error_record.seen = 0; }

// interrupt.asm's int 23h handler sets it, through CS.
uint8_t machine_break_record = 0;

void machine_catch_breaks()
{
    replaced_break = dos_get_vector(BREAK_VECTOR);
    machine_break_record = 0;
    dos_set_vector(BREAK_VECTOR, real_address_of(break_handler));
}

void machine_release_breaks() { dos_set_vector(BREAK_VECTOR, replaced_break); }

bool machine_break_pressed() { return machine_break_record != 0; }

void machine_exit(uint8_t status)
{
    asm volatile("int $0x21" : : "a"(function_ax(DOS_EXIT, status)) : "memory");
    __builtin_unreachable();
}
