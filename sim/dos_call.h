// What the parts of the simulated DOS share: a call's answer in the
// caller's registers, and the caller's buffers in memory.
#ifndef VIDPROBE_SIM_DOS_CALL_H
#define VIDPROBE_SIM_DOS_CALL_H

#include "sim/sim_pc.h"

#include <cstdint>
#include <string>

namespace sim {

// The call failed: carry set, the error code in AX.
inline void fail(RegisterSet& r, uint16_t error)
{
    r.ax = error;
    r.carry = 1;
}

inline void succeed(RegisterSet& r, uint16_t ax)
{
    r.ax = ax;
    r.carry = 0;
}

// `count` bytes from `at` on, in 16-bit offset arithmetic.
inline std::string bytes_at(const SimPC& pc, RealAddress at, uint16_t count)
{
    std::string bytes;
    for (uint16_t i = 0; i < count; ++i)
        bytes.push_back(char(pc.peek(SimPC::linear(real_offset(at, i)))));
    return bytes;
}

inline void put_bytes(SimPC& pc, RealAddress at, const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        pc.poke(SimPC::linear(real_offset(at, uint16_t(i))), uint8_t(bytes[i]));
}

// The name at `at`, up to its NUL.  DOS takes 128 bytes at most; the host
// tools hand over host paths as they are, which may be longer.
inline std::string name_at(const SimPC& pc, RealAddress at)
{
    constexpr uint16_t NAME_BYTES_MAX = 4096;
    std::string name;
    for (uint16_t i = 0; i < NAME_BYTES_MAX; ++i) {
        char c = char(pc.peek(SimPC::linear(real_offset(at, i))));
        if (c == '\0')
            break;
        name.push_back(c);
    }
    return name;
}

// The name at DS:DX, as most file functions take it.
inline std::string name_at_ds_dx(const SimPC& pc, const RegisterSet& r) { return name_at(pc, real_address(r.ds, r.dx)); }

} // namespace sim

#endif
