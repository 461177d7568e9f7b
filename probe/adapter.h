// Display adapter class: from a resident display service when one is
// loaded, else from the video BIOS, else from the BIOS data area.
#ifndef VIDPROBE_PROBE_ADAPTER_H
#define VIDPROBE_PROBE_ADAPTER_H

#include <stdint.h>

typedef uint16_t AdapterClass;

constexpr AdapterClass ADAPTER_EGA = 0;
constexpr AdapterClass ADAPTER_VGA = 2;
constexpr AdapterClass ADAPTER_MGA = 3;

// The resident display service's two requests (int 16h AX = DB00h with
// the query in DX) and the signature that its presence reply carries in
// the reply word, low byte first.
constexpr uint16_t RESIDENT_PRESENCE_QUERY = 0x0000;
constexpr uint16_t RESIDENT_CLASS_QUERY = 0x0002;
constexpr uint8_t RESIDENT_SIGNATURE[2] = {'P', 'H'};
// CX of both requests (what it means is the service's).
constexpr uint16_t RESIDENT_REQUEST_CX = 0x0001;
// Each request's block: its length word, then the reply word, then the
// service's own bytes, zero at the program's start.
constexpr uint16_t PRESENCE_BLOCK_BYTES = 20;
constexpr uint16_t CLASS_BLOCK_BYTES = 28;
constexpr int RESIDENT_REPLY_AT = 2;
// The buffer that the functionality/state call fills.
constexpr uint16_t STATE_BUFFER_BYTES = 64;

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
