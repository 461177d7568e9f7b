// Display adapter class: from a resident display service when one is
// loaded, else from the video BIOS, else from the BIOS data area.
#ifndef VIDPROBE_PROBE_ADAPTER_H
#define VIDPROBE_PROBE_ADAPTER_H

#include <stdint.h>

typedef uint16_t AdapterClass;

constexpr AdapterClass ADAPTER_EGA = 0;
constexpr AdapterClass ADAPTER_VGA = 2;
constexpr AdapterClass ADAPTER_MGA = 3;

// 0, 2 or 3 from the firmware; any value the resident service answers.
AdapterClass detect_adapter_class();

// Whether the resident display service answers its signature "PH".
bool resident_display_present();
// The service's reply word to the class query, unchanged.
uint16_t resident_adapter_class();

// For VPCAPT, which records what these probes see: the presence block's
// reply word as the last resident_display_present() left it; the
// functionality/state call made as detect_adapter_class() makes it, giving
// the returned AL; the 64-byte buffer that call hands the BIOS.
uint16_t resident_presence_reply();
uint8_t functionality_state_answer();
const uint8_t* functionality_state_buffer();

#endif
