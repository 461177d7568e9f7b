/*
 * Makes DOS file calls through int 21h. Each function fills a cleared register record and passes
 * it to dos_call; all but the close then turn the record into a handle, a byte count or -1.
 */
#include "machine/dos_file.h"

namespace {

RegisterSet with_buffer(uint16_t ax, RealAddress data)
{
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.ds = data.segment;
    r.dx = data.offset;
    return r;
}

// DOS sets carry on failure. AX is unsigned, so a count of FFFFh comes back as 65535, distinct
// from -1.
int result(const RegisterSet& r) { return r.carry ? -1 : r.ax; }

} // namespace

int dos_create(RealAddress name)
{
    RegisterSet r = with_buffer(0x3C00, name); // CX = 0: a normal file
    dos_call(r);
    return result(r);
}

int dos_open_read(RealAddress name)
{
    RegisterSet r = with_buffer(0x3D00, name);
    dos_call(r);
    return result(r);
}

int dos_read(int handle, RealAddress buffer, uint16_t count)
{
    RegisterSet r = with_buffer(0x3F00, buffer);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = count;
    dos_call(r);
    return result(r);
}

int dos_write(int handle, RealAddress buffer, uint16_t count)
{
    RegisterSet r = with_buffer(0x4000, buffer);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = count;
    dos_call(r);
    return result(r);
}

void dos_close(int handle)
{
    RegisterSet r = registers_cleared();
    r.ax = 0x3E00;
    r.bx = static_cast<uint16_t>(handle);
    dos_call(r);
}
