// The chip checks share one scratch buffer into which the ROM bytes are
// copied before each comparison; only equality of bytes counts.
#include "probe/chip.h"
#include "runtime/text.h"

#include "machine/machine.h"

namespace {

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

uint8_t rom_matches(const char* text, uint16_t offset, const uint8_t* header)
{
    int n = text_length(text);
    copy_rom(offset, n);
    if (!scratch_equals(reinterpret_cast<const uint8_t*>(text), n))
        return 0;
    copy_rom(0, ROM_HEADER_BYTES);
    return scratch_equals(header, ROM_HEADER_BYTES) ? 1 : 0;
}

} // namespace

uint8_t is_et4000() { return rom_matches(TSENG_TEXT, TSENG_TEXT_OFFSET, ROM_HEADER_32K); }
uint8_t is_et3000() { return rom_matches(TSENG_TEXT, TSENG_TEXT_OFFSET, ROM_HEADER_24K); }
uint8_t is_s3() { return rom_matches(S3_TEXT, S3_TEXT_OFFSET, ROM_HEADER_32K); }
