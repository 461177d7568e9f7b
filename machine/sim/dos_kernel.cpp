// Interrupt 21h of the simulated PC: the few DOS functions a program's C
// runtime uses for standard output and for ending the process.  Standard
// output is the console device unless the configuration redirects it to a
// file; the console device writes through the BIOS teletype and expands
// tabs to the next multiple of eight columns, as DOS does in cooked mode.
#include "machine/sim/bios_data.h"
#include "machine/sim/sim_pc.h"

namespace sim {

namespace {

constexpr uint16_t DEVICE_INFO_CON = 0x80D3; // device, console input and output
constexpr uint16_t DEVICE_INFO_FILE = 0x0002; // a file on drive C:
constexpr uint16_t ERROR_INVALID_FUNCTION = 1;
constexpr uint16_t ERROR_INVALID_HANDLE = 6;

void fail(RegisterSet& r, uint16_t error)
{
    r.ax = error;
    r.carry = 1;
}

} // namespace

struct DosKernel {
    static bool is_redirected(const SimPC& pc, uint16_t handle)
    {
        return handle == 1 && pc.config_.stdout_redirected;
    }

    static void console_write(SimPC& pc, uint8_t ch)
    {
        if (ch == '\t') {
            do
                teletype_output(pc, ' ');
            while (pc.cursor_col() % 8 != 0);
        } else {
            teletype_output(pc, ch);
        }
        pc.con_last_byte_ = ch;
    }

    static void write(SimPC& pc, RegisterSet& r)
    {
        uint16_t handle = r.bx;
        if (handle > 2) {
            fail(r, ERROR_INVALID_HANDLE);
            return;
        }
        RealAddress data = real_address(r.ds, r.dx);
        for (uint16_t i = 0; i < r.cx; ++i) {
            uint8_t ch = pc.peek(SimPC::linear(real_offset(data, i)));
            if (is_redirected(pc, handle))
                pc.redirected_output.push_back(static_cast<char>(ch));
            else
                console_write(pc, ch);
        }
        r.ax = r.cx;
        r.carry = 0;
    }

    static void ioctl(SimPC& pc, RegisterSet& r)
    {
        if (low_byte(r.ax) != 0x00) {
            fail(r, ERROR_INVALID_FUNCTION);
            return;
        }
        if (r.bx > 2) {
            fail(r, ERROR_INVALID_HANDLE);
            return;
        }
        r.dx = is_redirected(pc, r.bx) ? DEVICE_INFO_FILE : DEVICE_INFO_CON;
        r.ax = r.dx;
        r.carry = 0;
    }
};

void SimPC::dos(RegisterSet& r)
{
    switch (high_byte(r.ax)) {
    case 0x30: // version 5.0
        r.ax = 0x0005;
        r.bx = 0;
        break;
    case 0x40:
        DosKernel::write(*this, r);
        break;
    case 0x44:
        DosKernel::ioctl(*this, r);
        break;
    case 0x4C:
        exit_program(low_byte(r.ax));
    default:
        fail(r, ERROR_INVALID_FUNCTION);
        break;
    }
}

} // namespace sim
