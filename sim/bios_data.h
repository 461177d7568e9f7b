// The BIOS data area of the simulated PC and the video state kept in it.
#ifndef VIDPROBE_SIM_BIOS_DATA_H
#define VIDPROBE_SIM_BIOS_DATA_H

#include <cstdint>

#include "machine/bios.h"

namespace sim {

class SimPC;

// The linear address of a field of the BIOS data area (machine/bios.h).
constexpr uint32_t bda(uint16_t field) { return uint32_t(BIOS_DATA_SEGMENT) * 16 + field; }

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
