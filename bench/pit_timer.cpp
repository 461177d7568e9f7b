// The benchmark's clock: the BIOS tick count and timer channel 0 read
// together, so that a measurement is exact to a timer count (0.84 us)
// rather than to a tick (55 ms).
#include "bench/bench.h"
#include "machine/bios.h"

namespace {

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_CONTROL = 0x43;
constexpr uint8_t CHANNEL0_LATCH = 0x00;
constexpr uint8_t CHANNEL0_MODE2 = 0x34; // low then high byte, rate generator
constexpr uint8_t CHANNEL0_MODE3 = 0x36; // low then high byte, square wave
constexpr uint16_t PIC_COMMAND = 0x20;
constexpr uint8_t PIC_READ_IRR = 0x0A;
constexpr uint8_t IRQ0_BIT = 0x01;

void out_byte(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "d"(port)); }

uint8_t in_byte(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "d"(port));
    return value;
}

// Channel 0 counting from 65536 (the BIOS's divisor, 0) in `mode`.
void set_channel0(uint8_t mode)
{
    out_byte(PIT_CONTROL, mode);
    out_byte(PIT_CHANNEL0, 0);
    out_byte(PIT_CHANNEL0, 0);
}

} // namespace

void timer_start() { set_channel0(CHANNEL0_MODE2); }
void timer_stop() { set_channel0(CHANNEL0_MODE3); }

uint32_t timer_now()
{
    // Read with interrupts off.  A count read just after channel 0 ran out,
    // while its interrupt still waits (IRQ0 requested), belongs to a tick
    // the BIOS has not counted yet.
    asm volatile("cli");
    uint16_t tick = read_real_word(real_address(BIOS_DATA_SEGMENT, BDA_TIMER_TICKS));
    out_byte(PIT_CONTROL, CHANNEL0_LATCH);
    uint8_t low = in_byte(PIT_CHANNEL0);
    uint16_t left = make_word(in_byte(PIT_CHANNEL0), low);
    out_byte(PIC_COMMAND, PIC_READ_IRR);
    bool waiting = (in_byte(PIC_COMMAND) & IRQ0_BIT) != 0;
    asm volatile("sti");
    uint16_t into_tick = static_cast<uint16_t>(-left); // counted down from 65536
    if (waiting && into_tick < 0x8000)
        ++tick;
    return static_cast<uint32_t>(tick) << 16 | into_tick;
}
