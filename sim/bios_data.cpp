// The BIOS data area of the simulated PC, as the BIOS leaves it after
// setting the configured adapter's text mode.
#include "sim/bios_data.h"

#include "sim/sim_pc.h"
#include "sim/text_page.h"

namespace sim {

namespace {

constexpr uint8_t EQUIPMENT_COLOUR_80 = 0x20; // initial video mode bits: colour, 80 columns
constexpr uint8_t EQUIPMENT_MONO = 0x30;
constexpr uint16_t CURSOR_COLOUR = 0x0607; // start line << 8 | end line
constexpr uint16_t CURSOR_MONO = 0x0B0C;
constexpr uint16_t CRTC_COLOUR = 0x3D4;
constexpr uint16_t CRTC_MONO = 0x3B4;
constexpr uint8_t EGA_INFO_USUAL = 0x60;     // 256 KiB, adapter active, no cursor emulation quirks
constexpr uint8_t EGA_SWITCHES_USUAL = 0xF9; // switch settings of an enhanced colour display
constexpr uint8_t VGA_FLAGS_USUAL = 0x11;    // 400 lines, VGA active

} // namespace

void write_bios_data_area(SimPC& pc)
{
    const MachineConfig& c = pc.config();
    bool mono = pc.text_mode() == MONO_TEXT_MODE; // an EGA or VGA in mode 7 too
    pc.poke(bda(BDA_EQUIPMENT), mono ? EQUIPMENT_MONO : EQUIPMENT_COLOUR_80);
    pc.poke(bda(BDA_VIDEO_MODE), static_cast<uint8_t>(pc.text_mode()));
    pc.poke_word(bda(BDA_COLUMNS), TEXT_COLUMNS);
    pc.poke_word(bda(BDA_PAGE_SIZE), page_size(c.rows));
    uint16_t shape = c.cursor_shape >= 0 ? static_cast<uint16_t>(c.cursor_shape) : mono ? CURSOR_MONO : CURSOR_COLOUR;
    pc.poke_word(bda(BDA_CURSOR_TYPE), shape);
    pc.poke_word(bda(BDA_CRTC_PORT), mono ? CRTC_MONO : CRTC_COLOUR);
    if (c.ega_info_byte >= 0)
        pc.poke(bda(BDA_EGA_INFO), static_cast<uint8_t>(c.ega_info_byte));
    if (c.adapter == Adapter::mga)
        return; // the monochrome adapter's BIOS leaves the EGA fields zero
    int char_height = c.rows == 25 ? (c.adapter == Adapter::vga ? 16 : 14) : 8;
    pc.poke(bda(BDA_ROWS_MINUS_1), static_cast<uint8_t>(c.rows - 1));
    pc.poke(bda(BDA_CHAR_HEIGHT), static_cast<uint8_t>(char_height));
    pc.poke(bda(BDA_EGA_INFO), c.ega_info_byte >= 0 ? static_cast<uint8_t>(c.ega_info_byte) : EGA_INFO_USUAL);
    pc.poke(bda(BDA_EGA_SWITCHES), EGA_SWITCHES_USUAL);
    if (c.adapter == Adapter::vga)
        pc.poke(bda(BDA_VGA_FLAGS), VGA_FLAGS_USUAL);
}

} // namespace sim
