// The BIOS data area of the simulated PC and the video state kept in it.
#ifndef VIDPROBE_MACHINE_SIM_BIOS_DATA_H
#define VIDPROBE_MACHINE_SIM_BIOS_DATA_H

#include <cstdint>

namespace sim {

class SimPC;

// Linear addresses in segment 0040h.
constexpr uint32_t BDA_EQUIPMENT = 0x410;
constexpr uint32_t BDA_VIDEO_MODE = 0x449;
constexpr uint32_t BDA_COLUMNS = 0x44A;     // word
constexpr uint32_t BDA_PAGE_SIZE = 0x44C;   // word
constexpr uint32_t BDA_PAGE_START = 0x44E;  // word
constexpr uint32_t BDA_CURSOR_POS = 0x450;  // page 0: column, then row
constexpr uint32_t BDA_CURSOR_TYPE = 0x460; // end line, then start line
constexpr uint32_t BDA_ACTIVE_PAGE = 0x462;
constexpr uint32_t BDA_CRTC_PORT = 0x463;   // word
constexpr uint32_t BDA_ROWS_MINUS_1 = 0x484;
constexpr uint32_t BDA_CHAR_HEIGHT = 0x485; // word
constexpr uint32_t BDA_EGA_INFO = 0x487;
constexpr uint32_t BDA_EGA_SWITCHES = 0x488;
constexpr uint32_t BDA_VGA_FLAGS = 0x489;

// Fills the data area for the configured adapter in its text mode.
void write_bios_data_area(SimPC& pc);
// Blanks the whole text page with spaces in the given attribute.
void clear_text_page(SimPC& pc, uint8_t attr);
// Moves the page-0 cursor (0-based).
void set_bios_cursor(SimPC& pc, int row, int col);
// Teletype output of one byte on the active page (int 10h AH = 0Eh).
void teletype_output(SimPC& pc, uint8_t ch);

} // namespace sim

#endif
