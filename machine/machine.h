// Machine services: the firmware interrupts and real-mode memory, the only
// way the programs reach the PC.  machine/dos/ implements them on DOS,
// machine/host/ on the simulated PC of sim/.
#ifndef VIDPROBE_MACHINE_MACHINE_H
#define VIDPROBE_MACHINE_MACHINE_H

#include "machine/bios.h"
#include "machine/calling_convention.h"

#include <stddef.h>
#include <stdint.h>

// Marks a static that is handed to the firmware or the screen library by
// address (real_address_of).  Such statics must not be const.
#if defined(VIDPROBE_DOS)
#define PROGRAM_DATA
#else // the simulated PC maps this section at the program's segment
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

// The registers given to and returned by a software interrupt; AX to DX
// with their byte halves.  A call sets AX whole when both halves are fixed
// (r.ax = function_ax(F, S), machine/bios.h) and by halves when AL carries
// a value (r.ah = F; r.al = character).
struct RegisterSet {
    union { uint16_t ax; struct { uint8_t al, ah; }; };
    union { uint16_t bx; struct { uint8_t bl, bh; }; };
    union { uint16_t cx; struct { uint8_t cl, ch; }; };
    union { uint16_t dx; struct { uint8_t dl, dh; }; };
    uint16_t si, di, bp, es;
    uint16_t ds;   // DOS calls only (int 21h DS:DX)
    uint8_t carry; // the returned carry flag: DOS's error flag; the firmware's is never read
};
static_assert(offsetof(RegisterSet, ah) == 1 && offsetof(RegisterSet, bh) == 3 && offsetof(RegisterSet, ch) == 5 &&
                  offsetof(RegisterSet, dh) == 7,
              "the high half is the second byte of its word");

// The bytes of a word in memory, low byte first.
inline uint8_t low_byte(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
inline uint8_t high_byte(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
inline uint16_t make_word(uint8_t high, uint8_t low)
{
    return static_cast<uint16_t>((high << 8) | low);
}

// A RegisterSet with every register zero, so that a call sets only the
// registers it names.  Called, not inlined: one copy of the clearing is
// smaller than one at each call.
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

// int 10h given AX to DX only, giving back DX: the console's calls for each
// character, without a RegisterSet.  EBP is kept (some BIOSes' scroll loses
// BP), and the direction flag cleared after it, as interrupt.asm clears it.
#if defined(VIDPROBE_DOS)
inline uint16_t bios_video_dx(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
    asm volatile("pushl %%ebp\n\tint $0x10\n\tcld\n\tpopl %%ebp"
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

// The segment of the text page the adapter shows, by the video mode the
// BIOS keeps.
inline uint16_t shown_text_segment()
{
    return text_segment_of_mode(read_real_byte(real_address(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE)));
}

// DOS functions 35h and 25h: the handler an interrupt vector points at,
// and the vector pointed at `handler`.
inline RealAddress dos_get_vector(uint8_t vector)
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(DOS_GET_VECTOR, vector);
    dos_call(r);
    return real_address(r.es, r.bx);
}

inline void dos_set_vector(uint8_t vector, RealAddress handler)
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(DOS_SET_VECTOR, vector);
    r.ds = handler.segment;
    r.dx = handler.offset;
    dos_call(r);
}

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

// The real-mode address of a PROGRAM_DATA object; in the host build, of
// anything else, a programming error that stops the program.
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
// Forgets the last one, so that a call's own critical error, if any, can
// be told apart from an earlier call's.
void machine_forget_critical_error();
#if defined(VIDPROBE_DOS)
// machine/dos/interrupt.asm's int 24h handler and the record it keeps.
extern "C" char critical_error_handler[];
extern "C" CriticalError machine_critical_error_record;
#endif

// Ctrl-Break (or Ctrl-C) noted instead of ending the program, while it
// writes what an ended program would leave half done.  From
// machine_catch_breaks on, when DOS sees one it calls int 23h, which sets
// machine_break_pressed() and lets the interrupted DOS call go on;
// machine_release_breaks puts back the handler it replaced.  DOS puts back
// its own when the program ends.
void machine_catch_breaks();
void machine_release_breaks();
bool machine_break_pressed();
#if defined(VIDPROBE_DOS)
// machine/dos/interrupt.asm's int 23h handler and the flag it sets.
extern "C" char break_handler[];
extern "C" uint8_t machine_break_record;
#endif

// Ends the process with an exit status (int 21h function 4Ch); the console
// flushes standard output before it calls this.
[[noreturn]] void machine_exit(uint8_t status);

#endif
