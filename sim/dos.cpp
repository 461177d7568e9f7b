// The simulated DOS's dispatch and interrupt vectors.
#include "sim/dos.h"

#include "sim/dos_call.h"

#include <string>

namespace sim {

namespace {

constexpr uint8_t DOS2_LAST_FUNCTION = 0x57;

uint32_t vector_at(uint8_t vector) { return uint32_t(vector) * 4; }

} // namespace

void SimDos::call(RegisterSet& r)
{
    const MachineConfig& c = pc_.config();
    if ((c.break_function == 0 || c.break_function == r.ah) && ++calls_ == c.break_at && c.dos == Dos::kernel)
        ctrl_break();
    // DOS 2 answers a function it lacks (above 57h) with AL = 0, the rest as it was.
    if (c.dos_version < 3 && r.ah > DOS2_LAST_FUNCTION) {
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
    case DOS_DUPLICATE_HANDLE:
        files_.duplicate(r);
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
    case DOS_SEEK:
        files_.seek(r);
        break;
    case DOS_FILE_TIME:
        files_.file_time(r);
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
    end_after_critical_error();
}

// A critical error that ends the program ends it here, where the call's
// frames have unwound.
void SimDos::end_after_critical_error()
{
    switch (devices_.take_ending()) {
    case DosDevices::Ending::aborted:
        pc_.exit_program(0);
    case DosDevices::Ending::waiting:
        pc_.exit_program_waiting();
    case DosDevices::Ending::none:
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

// A kernel's Ctrl-Break at a call: "^C" on the console, then int 23h,
// after which the call goes on (IRET, carry clear) or the program ends with
// status 0 (carry set, or DOS's own handler; FreeDOS kernel/break.c).
void SimDos::ctrl_break()
{
    for (char c : std::string("^C\r\n"))
        devices_.console_write(uint8_t(c));
    uint32_t vector = vector_at(BREAK_VECTOR);
    RealAddress handler = real_address(pc_.peek_word(vector + 2), pc_.peek_word(vector));
    RegisterSet r = registers_cleared();
    if (!pc_.call_routine(handler, r) || r.carry)
        pc_.exit_program(0);
}

void SimDos::program_starts()
{
    calls_ = 0;
    for (size_t i = 0; i < sizeof KEPT_VECTORS; ++i) {
        uint32_t at = vector_at(KEPT_VECTORS[i]);
        kept_vectors_[i] = uint32_t(pc_.peek_word(at + 2)) << 16 | pc_.peek_word(at);
    }
}

void SimDos::program_ended()
{
    for (size_t i = 0; i < sizeof KEPT_VECTORS; ++i) {
        uint32_t at = vector_at(KEPT_VECTORS[i]);
        pc_.poke_word(at, uint16_t(kept_vectors_[i]));
        pc_.poke_word(at + 2, uint16_t(kept_vectors_[i] >> 16));
    }
}

} // namespace sim
