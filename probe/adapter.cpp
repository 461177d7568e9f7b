// The adapter class probe.  The resident service's two request blocks are
// statics and only their length word is written before a call, so a reply
// word the service leaves alone keeps its last value (zero at first).
#include "probe/adapter.h"
#include "machine/bios.h"

#include "machine/machine.h"

namespace {

// Each block's first word, its length, is stored before each request.
PROGRAM_DATA uint8_t presence_block[PRESENCE_BLOCK_BYTES];
PROGRAM_DATA uint8_t class_block[CLASS_BLOCK_BYTES];
// Filled by the functionality/state call and never read; a static, as the
// BIOS needs its real-mode address.

PROGRAM_DATA uint8_t state_buffer[STATE_BUFFER_BYTES];

uint16_t block_word(const uint8_t* block, int at) { return make_word(block[at + 1], block[at]); }

void ask_resident_service(uint8_t* block, uint16_t length, uint16_t query)
{
    block[0] = low_byte(length);
    block[1] = high_byte(length);
    RealAddress at = real_address_of(block);
    RegisterSet r = registers_cleared();
    r.ax = function_ax(KEYBOARD_DISPLAY_SERVICE);
    r.cx = RESIDENT_REQUEST_CX;
    r.dx = query;
    r.es = at.segment;
    r.bx = at.offset;
    bios_keyboard(r);
}

// Always inlined, so that VIDPROBE's code is what it would be without
// VPCAPT's second caller.
[[gnu::always_inline]] inline uint8_t ask_functionality_state()
{
    RealAddress at = real_address_of(state_buffer);
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_FUNCTIONALITY);
    r.es = at.segment;
    r.di = at.offset;
    bios_video(r);
    return r.al;
}

bool video_bios_is_vga() { return ask_functionality_state() == VIDEO_FUNCTIONALITY; }

uint8_t ega_information_byte() { return read_real_byte(real_address(BIOS_DATA_SEGMENT, BDA_EGA_INFO)); }

} // namespace

bool resident_display_present()
{
    ask_resident_service(presence_block, PRESENCE_BLOCK_BYTES, RESIDENT_PRESENCE_QUERY);
    const uint8_t* reply = presence_block + RESIDENT_REPLY_AT;
    return reply[0] == RESIDENT_SIGNATURE[0] && reply[1] == RESIDENT_SIGNATURE[1];
}

uint16_t resident_adapter_class()
{
    ask_resident_service(class_block, CLASS_BLOCK_BYTES, RESIDENT_CLASS_QUERY);
    return block_word(class_block, RESIDENT_REPLY_AT);
}

uint16_t resident_presence_reply() { return block_word(presence_block, RESIDENT_REPLY_AT); }

uint8_t functionality_state_answer() { return ask_functionality_state(); }

const uint8_t* functionality_state_buffer() { return state_buffer; }

AdapterClass detect_adapter_class()
{
    if (resident_display_present())
        return resident_adapter_class();
    if (video_bios_is_vga())
        return ADAPTER_VGA;
    return ega_information_byte() != 0 ? ADAPTER_EGA : ADAPTER_MGA;
}
