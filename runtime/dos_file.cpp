#include "runtime/dos_file.h"

namespace {

RegisterSet with_buffer(uint16_t ax, RealAddress data)
{
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.ds = data.segment;
    r.dx = data.offset;
    return r;
}

int result(const RegisterSet& r) { return r.carry ? -1 : r.ax; }

// Functions 3Fh and 40h: count bytes between a handle and a buffer.
int transfer(uint16_t ax, int handle, RealAddress buffer, uint16_t count)
{
    RegisterSet r = with_buffer(ax, buffer);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = count;
    dos_call(r);
    return result(r);
}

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

int dos_read(int handle, RealAddress buffer, uint16_t count) { return transfer(0x3F00, handle, buffer, count); }
int dos_write(int handle, RealAddress buffer, uint16_t count) { return transfer(0x4000, handle, buffer, count); }

void dos_close(int handle)
{
    RegisterSet r = registers_cleared();
    r.ax = 0x3E00;
    r.bx = static_cast<uint16_t>(handle);
    dos_call(r);
}
