// Resident programs of the simulated PC, hooked in front of the firmware as
// they hook the interrupt vectors on a PC: the Chinese system on int 10h and
// the resident display service on int 16h.
#include "machine/bios.h"
#include "sim/sim_pc.h"

namespace sim {

namespace {

void write_block_word(SimPC& pc, RealAddress block, uint16_t offset, uint16_t value)
{
    pc.poke(SimPC::linear(real_offset(block, offset)), low_byte(value));
    pc.poke(SimPC::linear(real_offset(block, static_cast<uint16_t>(offset + 1))), high_byte(value));
}

// The reply word of the presence query, as the service stores it.
uint16_t presence_reply(const MachineConfig& c)
{
    switch (c.resident) {
    case ResidentService::answers:
        return make_word(RESIDENT_SIGNATURE[1], RESIDENT_SIGNATURE[0]);
    case ResidentService::reversed:
        return make_word(RESIDENT_SIGNATURE[0], RESIDENT_SIGNATURE[1]);
    case ResidentService::recorded:
        return c.resident_reply;
    default:
        return make_word('?', '?');
    }
}

} // namespace

void SimPC::install_residents()
{
    if (config_.chinese_system) {
        add_hook(0x10, [this](RegisterSet& r) {
            if (r.ax == function_ax(VIDEO_CHINESE_QUERY)) {
                r.bx = config_.chinese_bx;
                return true;
            }
            if (r.ah == VIDEO_CHINESE_REQUEST) {
                if (config_.record_calls)
                    chinese_requests.push_back(r.al);
                return true;
            }
            return false;
        });
    }
    if (config_.resident != ResidentService::absent) {
        add_hook(0x16, [this](RegisterSet& r) {
            if (r.ax != function_ax(KEYBOARD_DISPLAY_SERVICE))
                return false;
            RealAddress block = real_address(r.es, r.bx);
            if (r.dx == RESIDENT_PRESENCE_QUERY)
                write_block_word(*this, block, RESIDENT_REPLY_AT, presence_reply(config_));
            else if (r.dx == RESIDENT_CLASS_QUERY)
                write_block_word(*this, block, RESIDENT_REPLY_AT, config_.resident_class);
            return true;
        });
    }
}

} // namespace sim
