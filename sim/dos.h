// The simulated PC's DOS: interrupt 21h, with the functions a program's C
// runtime uses (standard output, files, interrupt vectors, the version and
// the end of the process), as DOS 5 answers them, or DOS 2, which has no
// function above 57h.  Its parts are DOS's own: this dispatch and the
// vectors; files and handles (sim/dos_files.h) on the disk
// (sim/dos_disk.h); the console, the devices and the critical errors
// (sim/dos_devices.h).  The PC gives it memory and the BIOS; the
// configuration's Dos says which DOS it is where DOSes differ.
#ifndef VIDPROBE_SIM_DOS_H
#define VIDPROBE_SIM_DOS_H

#include "sim/dos_devices.h"
#include "sim/dos_files.h"
#include "sim/sim_pc.h"

#include <cstdint>

namespace sim {

class SimDos {
public:
    explicit SimDos(SimPC& pc) : pc_(pc), devices_(pc), files_(pc, devices_) {}

    // int 21h.
    void call(RegisterSet& r);

    // DOS keeps the critical-error vector in the program's PSP when it
    // starts the program, and puts it back when the program ends.
    void program_starts();
    void program_ended();

private:
    void set_vector(const RegisterSet& r);
    void get_vector(RegisterSet& r) const;

    SimPC& pc_;
    DosDevices devices_;
    DosFiles files_;
    uint16_t critical_vector_[2] = {}; // offset, segment
};

} // namespace sim

#endif
