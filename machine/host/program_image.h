// The host build's stand-in for the program's data segment: the PROGRAM_DATA
// section, which the simulated PC maps at PROGRAM_SEGMENT:0000.
#ifndef VIDPROBE_MACHINE_HOST_PROGRAM_IMAGE_H
#define VIDPROBE_MACHINE_HOST_PROGRAM_IMAGE_H

#include <cstddef>
#include <cstdint>

namespace host {

uint8_t* program_image();        // the first byte of the section
std::size_t program_image_size(); // at most 64 KiB

// Puts every PROGRAM_DATA object back to its initial value, as loading the
// program again would.
void reload_program_image();

} // namespace host

#endif
