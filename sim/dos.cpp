// The simulated DOS's dispatch and interrupt vectors.
#include "sim/dos.h"

#include "sim/dos_call.h"

namespace sim {

namespace {

constexpr uint8_t DOS2_LAST_FUNCTION = 0x57;

uint32_t vector_at(uint8_t vector) { return uint32_t(vector) * 4; }

} // namespace

void SimDos::call(RegisterSet& r)
{
    // DOS 2 answers a later function with AL = 0, the rest as it was.
    if (pc_.config().dos_version < 3 && r.ah > DOS2_LAST_FUNCTION) {
        r.al = 0;
        return;
    }
    switch (r.ah) {
    case DOS_SET_VECTOR:
        set_vector(r);
        break;
    case DOS_GET_VECTOR:
        get_vector(r);
        break;
    case DOS_GET_VERSION: // AL major, AH minor: 5.0 or 2.0
        r.ax = uint16_t(pc_.config().dos_version);
        r.bx = 0;
        break;
    case DOS_CREATE:
        files_.create(r, false);
        break;
    case DOS_CREATE_NEW:
        files_.create(r, true);
        break;
    case DOS_ATTRIBUTES:
        files_.attributes(r);
        break;
    case DOS_OPEN:
        files_.open(r);
        break;
    case DOS_CLOSE:
        files_.close(r);
        break;
    case DOS_READ:
        files_.read(r);
        break;
    case DOS_WRITE:
        files_.write(r);
        break;
    case DOS_DELETE:
        files_.remove(r);
        break;
    case DOS_IOCTL:
        files_.ioctl(r);
        break;
    case DOS_RENAME:
        files_.rename(r);
        break;
    case DOS_EXIT:
        pc_.exit_program(r.al);
    default:
        fail(r, DOS_ERROR_INVALID_FUNCTION);
        break;
    }
}

// AL the vector, DS:DX the handler.
void SimDos::set_vector(const RegisterSet& r)
{
    pc_.poke_word(vector_at(r.al), r.dx);
    pc_.poke_word(vector_at(r.al) + 2, r.ds);
}

// AL the vector; ES:BX its handler.
void SimDos::get_vector(RegisterSet& r) const
{
    r.bx = pc_.peek_word(vector_at(r.al));
    r.es = pc_.peek_word(vector_at(r.al) + 2);
}

void SimDos::program_starts()
{
    critical_vector_[0] = pc_.peek_word(vector_at(CRITICAL_ERROR_VECTOR));
    critical_vector_[1] = pc_.peek_word(vector_at(CRITICAL_ERROR_VECTOR) + 2);
}

void SimDos::program_ended()
{
    pc_.poke_word(vector_at(CRITICAL_ERROR_VECTOR), critical_vector_[0]);
    pc_.poke_word(vector_at(CRITICAL_ERROR_VECTOR) + 2, critical_vector_[1]);
}

} // namespace sim
