// Machine services of the host build: every call goes to the current
// simulated PC.  The program's data segment is the PROGRAM_DATA section.
#include "machine/host/program_image.h"
#include "machine/machine.h"
#include "machine/bios.h"
#include "sim/sim_pc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Backs the machine interface with a simulator, so that program code runs as an ordinary host
// process. Interrupts, memory accesses and process exit look up the current SimPC at the time of
// the call, so one must be current first. Objects in the progdata section, whose bounds the linker
// supplies as these two symbols, get real-mode addresses from their distance to its start. The
// critical-error and break handlers keep their state there too, so reloading the image resets it
// along with the program's own data.
extern "C" uint8_t __start_progdata[];
extern "C" uint8_t __stop_progdata[];

namespace {
// Makes sure the section exists even in a program with no other PROGRAM_DATA.
PROGRAM_DATA uint8_t section_anchor = 0;

std::vector<uint8_t>& pristine_image()
{
    // Taken before the first program run, while every object still holds
    // its initial value.
    static std::vector<uint8_t> image(__start_progdata, __stop_progdata);
    return image;
}
} // namespace

namespace host {

uint8_t* program_image() { return __start_progdata; }

std::size_t program_image_size()
{
    return static_cast<std::size_t>(__stop_progdata - __start_progdata);
}

void reload_program_image()
{
    (void)section_anchor;
    // The first call takes the snapshot, so it must come before anything changes the section; that
    // call then copies the same bytes back.
    const std::vector<uint8_t>& image = pristine_image();
    // Exactly 65536 bytes still pass, since offsets 0 to FFFFh reach them all; real_address_of
    // relies on this when it narrows an offset to 16 bits.
    if (image.size() > 0x10000) {
        std::fprintf(stderr, "program data is %zu bytes, more than one segment\n", image.size());
        std::abort();
    }
    std::memcpy(program_image(), image.data(), image.size());
}

} // namespace host

void bios_video(RegisterSet& r) { sim::SimPC::current().program_interrupt(0x10, r); }
void bios_keyboard(RegisterSet& r) { sim::SimPC::current().program_interrupt(0x16, r); }
void dos_call(RegisterSet& r) { sim::SimPC::current().program_interrupt(0x21, r); }

uint8_t read_real_byte(RealAddress a) { return sim::SimPC::current().program_read_byte(a); }

void write_real_byte(RealAddress a, uint8_t value)
{
    sim::SimPC::current().poke(sim::SimPC::linear(a), value);
}

uint16_t read_real_word(RealAddress a)
{
    sim::SimPC& pc = sim::SimPC::current();
    uint8_t low = pc.program_peek(sim::SimPC::linear(a));
    // The offset wraps inside the segment: a word at offset FFFFh takes its high byte from offset
    // 0.
    return make_word(pc.program_peek(sim::SimPC::linear(real_offset(a, 1))), low);
}

void write_real_word(RealAddress a, uint16_t value)
{
    sim::SimPC& pc = sim::SimPC::current();
    pc.poke(sim::SimPC::linear(a), low_byte(value));
    pc.poke(sim::SimPC::linear(real_offset(a, 1)), high_byte(value));
}

// Each word is written before the next is read, so with dest one word above src the first word is
// repeated through the whole run.
void copy_real_words(RealAddress dest, RealAddress src, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t step = static_cast<uint16_t>(i * 2);
        write_real_word(real_offset(dest, step), read_real_word(real_offset(src, step)));
    }
}

void copy_real_bytes(RealAddress dest, RealAddress src, uint16_t count)
{
    sim::SimPC& pc = sim::SimPC::current();
    for (uint16_t i = 0; i < count; ++i)
        pc.poke(sim::SimPC::linear(real_offset(dest, i)), pc.program_peek(sim::SimPC::linear(real_offset(src, i))));
}

void fill_real_words(RealAddress dest, uint16_t value, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i)
        write_real_word(real_offset(dest, static_cast<uint16_t>(i * 2)), value);
}

// With high 07h, a source byte 41h is stored as 41h, 07h. Output grows twice as fast as input, so
// dest must not overlap source bytes still to be read.
void copy_bytes_to_words(RealAddress dest, RealAddress src, uint8_t high, uint16_t count)
{
    sim::SimPC& pc = sim::SimPC::current();
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t low = pc.program_peek(sim::SimPC::linear(real_offset(src, i)));
        write_real_word(real_offset(dest, static_cast<uint16_t>(i * 2)), make_word(high, low));
    }
}

void fill_every_second_byte(RealAddress dest, uint8_t value, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i)
        write_real_byte(real_offset(dest, static_cast<uint16_t>(i * 2)), value);
}

// With span 158 and stride 160, pair 2 is the bytes at offsets 320 and 478 from first. A count of
// 0 reads nothing and returns 0.
uint16_t find_strided_pair(RealAddress first, uint16_t span, uint16_t stride, uint16_t count, uint8_t value)
{
    sim::SimPC& pc = sim::SimPC::current();
    for (uint16_t i = 0; i < count; ++i) {
        RealAddress a = real_offset(first, static_cast<uint16_t>(i * stride));
        if (pc.program_peek(sim::SimPC::linear(a)) == value ||
            pc.program_peek(sim::SimPC::linear(real_offset(a, span))) == value)
            return i;
    }
    return count;
}

uint16_t find_byte_at_most(RealAddress first, uint16_t stride, uint16_t count, uint8_t limit)
{
    sim::SimPC& pc = sim::SimPC::current();
    for (uint16_t i = 0; i < count; ++i) {
        if (pc.program_peek(sim::SimPC::linear(real_offset(first, static_cast<uint16_t>(i * stride)))) <= limit)
            return i;
    }
    return count;
}

RealAddress real_address_of(const void* data)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The stop symbol lies one past the last byte, so it is rejected as well.
    if (p < __start_progdata || p >= __stop_progdata) {
        std::fprintf(stderr, "real_address_of: %p is not PROGRAM_DATA\n", data);
        std::abort();
    }
    return real_address(sim::PROGRAM_SEGMENT, static_cast<uint16_t>(p - __start_progdata));
}

namespace {
// The handlers' places in the program's segment, where the vectors point,
// and what they keep; reloaded with the program.
PROGRAM_DATA uint8_t critical_error_handler = 0;
PROGRAM_DATA CriticalError critical_error_record = {};
PROGRAM_DATA uint8_t break_handler = 0;
PROGRAM_DATA uint8_t break_record = 0;
PROGRAM_DATA RealAddress replaced_break = {};

// What interrupt.asm's handlers do on DOS.
bool keep_and_fail(RegisterSet& r)
{
    // AX must be saved before AL gets the answer, because AL is the low half of the same word.
    critical_error_record.ax = r.ax;
    critical_error_record.di = r.di;
    critical_error_record.seen = 1;
    r.al = CRITICAL_FAIL;
    return true;
}

bool note_break(RegisterSet& r)
{
    break_record = 1;
    r.carry = 0; // IRET: DOS goes on
    return true;
}
} // namespace

void machine_fail_critical_errors()
{
    // The one-byte object only lends its address: the simulator runs keep_and_fail for it,
    // attached before the vector can lead there.
    RealAddress handler = real_address_of(&critical_error_handler);
    sim::SimPC::current().set_routine(handler, keep_and_fail);
    dos_set_vector(CRITICAL_ERROR_VECTOR, handler);
}

const CriticalError& machine_critical_error() { return critical_error_record; }

// AX and DI keep their old values, so they mean something only while seen is 1.
void machine_forget_critical_error() { critical_error_record.seen = 0; }

void machine_catch_breaks()
{
    // Saved before the vector changes. A second call without a release between would save this
    // handler as the replaced one, and the original would be lost.
    replaced_break = dos_get_vector(BREAK_VECTOR);
    break_record = 0;
    RealAddress handler = real_address_of(&break_handler);
    sim::SimPC::current().set_routine(handler, note_break);
    dos_set_vector(BREAK_VECTOR, handler);
}

// Needs an earlier machine_catch_breaks, as the saved address is zero until then. The break flag
// stays as it was and can still be read afterwards.
void machine_release_breaks() { dos_set_vector(BREAK_VECTOR, replaced_break); }

bool machine_break_pressed() { return break_record != 0; }

void machine_exit(uint8_t status) { sim::SimPC::current().exit_program(status); }
