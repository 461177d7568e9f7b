#include "runtime/dos_file.h"
#include "machine/bios.h"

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
    RegisterSet r = with_buffer(function_ax(DOS_CREATE), name); // CX = 0: a normal file
    dos_call(r);
    return result(r);
}

int dos_open_read(RealAddress name)
{
    RegisterSet r = with_buffer(function_ax(DOS_OPEN), name);
    dos_call(r);
    return result(r);
}

int dos_read(int handle, RealAddress buffer, uint16_t count) { return transfer(function_ax(DOS_READ), handle, buffer, count); }
int dos_write(int handle, RealAddress buffer, uint16_t count) { return transfer(function_ax(DOS_WRITE), handle, buffer, count); }

int dos_close(int handle)
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(DOS_CLOSE);
    r.bx = static_cast<uint16_t>(handle);
    dos_call(r);
    return r.carry ? -1 : 0;
}
