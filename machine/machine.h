// Machine services: the only way the utility and the text-screen library
// reach the PC.  Firmware interrupts are called with a RegisterSet; memory
// is reached by real-mode segment:offset address.
//
// Two builds implement this header:
//   - the DOS build (machine/dos/): a real int instruction, memory through
//     a segment register, rep movsw / rep stosw;
//   - the host build (machine/host/): the simulated PC of sim/.
//
// Real-mode addresses of the program's own data.  The firmware reaches a
// text or a buffer by a segment:offset pair (ES:BP, ES:BX, DS:DX), so every
// object that is handed to it, or that the screen library reaches through a
// RealAddress, must have one.  The rule is the same in both builds: such an
// object is a static declared PROGRAM_DATA, and real_address_of() gives its
// address in the program's data segment.
//   - On DOS (tiny model, CS = DS = SS) every object of the program lies in
//     that segment; PROGRAM_DATA is empty and the address is DS:pointer.
//   - In the host build PROGRAM_DATA places the object in the "progdata"
//     section, which the simulated PC maps as conventional memory at
//     segment PROGRAM_SEGMENT, the place where its DOS loaded the program.
//     real_address_of() of anything else is a programming error and stops
//     the host program with a message.
// PROGRAM_DATA objects must not be const (one section holds them all).
#ifndef VIDPROBE_MACHINE_MACHINE_H
#define VIDPROBE_MACHINE_MACHINE_H

#include "machine/calling_convention.h"

#include <stdint.h>

#if defined(VIDPROBE_DOS)
#define PROGRAM_DATA
#else
#define PROGRAM_DATA __attribute__((section("progdata"), used))
#endif

// A real-mode address.  Offsets wrap at 64 KiB, as on the 8086.
struct RealAddress {
    uint16_t segment;
    uint16_t offset;
};

inline RealAddress real_address(uint16_t segment, uint16_t offset)
{
    RealAddress a;
    a.segment = segment;
    a.offset = offset;
    return a;
}

// The address `bytes` bytes further on, in 16-bit offset arithmetic.
inline RealAddress real_offset(RealAddress a, uint16_t bytes)
{
    return real_address(a.segment, static_cast<uint16_t>(a.offset + bytes));
}

// The registers given to and returned by a software interrupt.  The byte
// halves are reached with the helpers below (AH is high_byte(r.ax)).
struct RegisterSet {
    uint16_t ax, bx, cx, dx, si, di, bp, es;
    uint16_t ds;   // used by DOS calls only (int 21h DS:DX)
    uint8_t carry; // returned carry flag: DOS's error flag, which the file handles
                   // read; the firmware's is never looked at
};

inline uint8_t low_byte(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
inline uint8_t high_byte(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
inline uint16_t make_word(uint8_t high, uint8_t low)
{
    return static_cast<uint16_t>((high << 8) | low);
}
inline void set_low_byte(uint16_t& w, uint8_t v) { w = make_word(high_byte(w), v); }
inline void set_high_byte(uint16_t& w, uint8_t v) { w = make_word(v, low_byte(w)); }

// A RegisterSet with every register zero.  Called, not inlined: the DOS
// program is smaller with one copy of the clearing than with one at each call.
[[gnu::noinline]] inline RegisterSet registers_cleared()
{
    RegisterSet r;
    r.ax = r.bx = r.cx = r.dx = r.si = r.di = r.bp = r.es = r.ds = 0;
    r.carry = 0;
    return r;
}

// Software interrupts: the registers go in, the returned ones come back in
// the same record.
void bios_video(RegisterSet& r);    // int 10h
void bios_keyboard(RegisterSet& r); // int 16h
void dos_call(RegisterSet& r);      // int 21h (standard output, files, process exit)

// A video BIOS call that takes only AX, BX, CX and DX and gives back DX
// (the cursor of AH = 03h), the registers of the calls the text console
// makes for every character it places.  On DOS it is the int instruction
// itself, with no RegisterSet and no thunk around it; EBP is kept (the
// scroll functions of some BIOSes lose BP), and SI, DI and the rest of the
// 32-bit registers the firmware may change.  In the host build it is
// bios_video with the other registers zero, as registers_cleared gives them.
#if defined(VIDPROBE_DOS)
inline uint16_t bios_video_dx(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "si", "di", "memory", "cc");
    return dx;
}
#else
inline uint16_t bios_video_dx(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    bios_video(r);
    return r.dx;
}
#endif

// Real-mode memory.  On DOS these are a few instructions through FS (a 386
// segment register the compiled code never uses), so they are inline.
#if defined(VIDPROBE_DOS)
inline uint8_t read_real_byte(RealAddress a)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%%bx), %0" : "=q"(value) : "r"(a.segment), "b"(a.offset) : "memory");
    return value;
}
inline void write_real_byte(RealAddress a, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%%bx)" : : "r"(a.segment), "b"(a.offset), "q"(value) : "memory");
}
inline uint16_t read_real_word(RealAddress a)
{
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%%bx), %0" : "=r"(value) : "r"(a.segment), "b"(a.offset) : "memory");
    return value;
}
inline void write_real_word(RealAddress a, uint16_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%%bx)" : : "r"(a.segment), "b"(a.offset), "r"(value) : "memory");
}
#else
uint8_t read_real_byte(RealAddress a);
void write_real_byte(RealAddress a, uint8_t value);
uint16_t read_real_word(RealAddress a);
void write_real_word(RealAddress a, uint16_t value);
#endif
// Block copy of `count` words (rep movsw) or bytes (rep movsb), ascending.
void copy_real_words(RealAddress dest, RealAddress src, uint16_t count);
void copy_real_bytes(RealAddress dest, RealAddress src, uint16_t count);
// Stores `count` copies of `value` from `dest` on (rep stosw).
void fill_real_words(RealAddress dest, uint16_t value, uint16_t count);
// Text-screen stores: `count` words, each a byte from `src` with `high` as
// its high byte (a text becoming cells of one attribute); and `value` into
// every second byte, `count` times (the attribute bytes of a run of cells).
void copy_bytes_to_words(RealAddress dest, RealAddress src, uint8_t high, uint16_t count);
void fill_every_second_byte(RealAddress dest, uint8_t value, uint16_t count);
// The index (0..count - 1) of the first of `count` pairs of bytes in which
// either byte equals `value`; count when none does.  Pair i is the byte
// i * STRIDE bytes from `first` and the byte SPAN bytes after that one (the
// first and the last character of a row of cells, say); count * STRIDE is
// below 64 KiB.
template <uint16_t SPAN, uint16_t STRIDE>
uint16_t find_strided_pair(RealAddress first, uint16_t count, uint8_t value);

#if defined(VIDPROBE_DOS)
// Five pairs a pass with constant displacements: two compares and two
// branches a pair, the pointer and the loop once a pass.  The pairs left
// over (count % 5) go first, one at a time, through the loop that also
// finds the exact pair once a pass has seen a hit.
template <uint16_t SPAN, uint16_t STRIDE>
inline uint16_t find_strided_pair(RealAddress first, uint16_t count, uint8_t value)
{
    constexpr uint16_t PASS = 5;
    uint16_t at = first.offset, one_by_one = count % PASS, passes = count / PASS;
    asm volatile("movw %w4, %%fs\n\t"
                 "jcxz 2f\n"
                 "1:\n\tcmpb %%al, %%fs:(%%bx)\n\tje 5f\n\tcmpb %%al, %%fs:%c5(%%bx)\n\tje 5f\n\t"
                 "addw $%c6, %%bx\n\tloop 1b\n"
                 "2:\n\tmovw %%dx, %%cx\n\tjcxz 5f\n"
                 "3:\n\t.set .Lpair_at, 0\n\t.rept %c7\n\t"
                 "cmpb %%al, %%fs:.Lpair_at(%%bx)\n\tje 4f\n\tcmpb %%al, %%fs:.Lpair_at + %c5(%%bx)\n\tje 4f\n\t"
                 ".set .Lpair_at, .Lpair_at + %c6\n\t.endr\n\t"
                 "addw $%c7 * %c6, %%bx\n\tloop 3b\n\t"
                 "jmp 5f\n"
                 "4:\n\txorw %%dx, %%dx\n\tmovw $%c7, %%cx\n\tjmp 1b\n"
                 "5:"
                 : "+b"(at), "+c"(one_by_one), "+d"(passes)
                 : "a"(value), "r"(first.segment), "i"(SPAN), "i"(STRIDE), "i"(PASS)
                 : "memory", "cc");
    return static_cast<uint16_t>(static_cast<uint16_t>(at - first.offset) / STRIDE);
}
#else
uint16_t find_strided_pair(RealAddress first, uint16_t span, uint16_t stride, uint16_t count, uint8_t value);
template <uint16_t SPAN, uint16_t STRIDE>
inline uint16_t find_strided_pair(RealAddress first, uint16_t count, uint8_t value)
{
    return find_strided_pair(first, SPAN, STRIDE, count, value);
}
#endif

// The index (0..count - 1) of the first of `count` bytes from `first`,
// STRIDE bytes apart, that is at most `limit`; count when none is.  The
// firmware writes look for control codes with it, in a text (STRIDE 1) or
// in the character bytes of cells (find_cell_at_most), and nearly every
// character of a screen lies above them.
template <uint16_t STRIDE>
uint16_t find_byte_at_most(RealAddress first, uint16_t count, uint8_t limit);

#if defined(VIDPROBE_DOS)
// Eight bytes a pass with constant displacements, one compare and one
// branch a byte; the bytes left over (count % 8) go first, through the loop
// that also finds the exact byte once a pass has seen a hit.
template <uint16_t STRIDE>
inline uint16_t find_byte_at_most(RealAddress first, uint16_t count, uint8_t limit)
{
    constexpr uint16_t PASS = 8;
    uint16_t at = first.offset, one_by_one = count % PASS, passes = count / PASS;
    asm volatile("movw %w4, %%fs\n\t"
                 "jcxz 2f\n"
                 "1:\n\tcmpb %%fs:(%%bx), %%al\n\tjae 5f\n\taddw $%c6, %%bx\n\tloop 1b\n"
                 "2:\n\tmovw %%dx, %%cx\n\tjcxz 5f\n"
                 "3:\n\t.set .Lbyte_at, 0\n\t.rept %c5\n\t"
                 "cmpb %%fs:.Lbyte_at(%%bx), %%al\n\tjae 4f\n\t"
                 ".set .Lbyte_at, .Lbyte_at + %c6\n\t.endr\n\t"
                 "addw $%c5 * %c6, %%bx\n\tloop 3b\n\t"
                 "jmp 5f\n"
                 "4:\n\txorw %%dx, %%dx\n\tmovw $%c5, %%cx\n\tjmp 1b\n"
                 "5:"
                 : "+b"(at), "+c"(one_by_one), "+d"(passes)
                 : "a"(limit), "r"(first.segment), "i"(PASS), "i"(STRIDE)
                 : "memory", "cc");
    return static_cast<uint16_t>(static_cast<uint16_t>(at - first.offset) / STRIDE);
}
#else
uint16_t find_byte_at_most(RealAddress first, uint16_t stride, uint16_t count, uint8_t limit);
template <uint16_t STRIDE>
inline uint16_t find_byte_at_most(RealAddress first, uint16_t count, uint8_t limit)
{
    return find_byte_at_most(first, STRIDE, count, limit);
}
#endif

// The first of `count` cells whose character is at most `limit`.
inline uint16_t find_cell_at_most(RealAddress first, uint16_t count, uint8_t limit)
{
    return find_byte_at_most<2>(first, count, limit);
}

// The real-mode address of a PROGRAM_DATA object (see above).
RealAddress real_address_of(const void* data);

// What DOS told the critical-error handler (int 24h) last.
struct CriticalError {
    uint16_t ax;  // AH bit 7 clear: a disk's error, AL its drive (0 is A:)
    uint16_t di;  // the low byte: the error code (0 write-protected, 2 not ready, ...)
    uint8_t seen; // 1 once there was one
};

// From now on a critical error (a write-protected disk, a drive without a
// disk, a device that fails) fails the DOS call that met it instead of
// asking the user, whom a batch file would leave waiting for a key: int 24h
// answers "fail" and keeps what DOS said in machine_critical_error().  DOS
// puts back the vector it replaces when the program ends.
void machine_fail_critical_errors();
const CriticalError& machine_critical_error();
#if defined(VIDPROBE_DOS)
// machine/dos/interrupt.S's int 24h handler and the record it keeps.
extern "C" char critical_error_handler[];
extern "C" CriticalError machine_critical_error_record;
#endif

// Ends the process with an exit status (int 21h function 4Ch); the console
// flushes standard output before it calls this.
[[noreturn]] void machine_exit(uint8_t status);

#endif
