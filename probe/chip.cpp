// The chip checks share one scratch buffer into which the ROM bytes are
// copied before each comparison; only equality of bytes counts.
#include "probe/chip.h"
#include "runtime/text.h"

#include "machine/bios.h"
#include "machine/machine.h"

namespace {

constexpr char TSENG_TEXT[] = "Tseng Lab";
constexpr char S3_TEXT[] = " S3 86C8";

constexpr int ROM_SCRATCH_BYTES = 20;

PROGRAM_DATA uint8_t rom_scratch[ROM_SCRATCH_BYTES];

// Copies n ROM bytes from `offset` into the scratch buffer, NUL after them.
void copy_rom(uint16_t offset, int n)
{
    for (int i = 0; i < n; ++i)
        rom_scratch[i] = read_real_byte(real_address(VIDEO_ROM_SEGMENT, static_cast<uint16_t>(offset + i)));
    rom_scratch[n] = 0;
}

bool scratch_equals(const uint8_t* expected, int n)
{
    for (int i = 0; i < n; ++i) {
        if (rom_scratch[i] != expected[i])
            return false;
    }
    return true;
}

} // namespace

// In ChipCheckIndex order.
const ChipCheck CHIP_CHECKS[CHIP_CHECK_COUNT] = {
    {TSENG_TEXT, 0x76, {0x55, 0xAA, 0x40}}, // ET4000
    {TSENG_TEXT, 0x76, {0x55, 0xAA, 0x30}}, // ET3000
    {S3_TEXT, 0x4B, {0x55, 0xAA, 0x40}},    // S3
};

bool chip_check_holds(const ChipCheck& c)
{
    int n = text_length(c.text);
    copy_rom(c.text_offset, n);
    if (!scratch_equals(reinterpret_cast<const uint8_t*>(c.text), n))
        return false;
    copy_rom(0, ROM_HEADER_BYTES);
    return scratch_equals(c.header, ROM_HEADER_BYTES);
}
