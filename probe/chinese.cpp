// A video BIOS without the Chinese system leaves BX as it was for AX =
// 9100h, so BX going in as zero and coming back non-zero means loaded.
#include "probe/chinese.h"
#include "machine/bios.h"

#include "machine/machine.h"

namespace {

// Always inlined, so that VIDPROBE's code is what it would be without
// VPCAPT's second caller.
[[gnu::always_inline]] inline uint16_t ask_chinese_system()
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_CHINESE_QUERY);
    bios_video(r);
    return r.bx;
}

} // namespace

bool chinese_system_present() { return ask_chinese_system() != 0; }

uint16_t chinese_system_answer() { return ask_chinese_system(); }

void chinese_system_request(uint8_t code)
{
    RegisterSet r = registers_cleared();
    r.ah = VIDEO_CHINESE_REQUEST;
    r.al = code;
    bios_video(r);
}
