// The simulated PC's DOS (int 21h): the functions a program's C runtime
// uses, as DOS 5 answers them, or DOS 2, which has none above 57h.  Split
// as DOS is: dispatch and vectors here; files and handles in dos_files.h,
// on the disk of dos_disk.h; the console, devices and critical errors in
// dos_devices.h.  MachineConfig::dos says which DOS it is where DOSes differ.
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

    // DOS keeps the Ctrl-Break and critical-error vectors in the program's
    // PSP when it starts the program, and puts them back when it ends.
    void program_starts();
    void program_ended();

private:
    void set_vector(const RegisterSet& r);
    void get_vector(RegisterSet& r) const;
    void ctrl_break();
    void end_after_critical_error();

    static constexpr uint8_t KEPT_VECTORS[] = {BREAK_VECTOR, CRITICAL_ERROR_VECTOR};

    SimPC& pc_;
    DosDevices devices_;
    DosFiles files_;
    uint32_t kept_vectors_[sizeof KEPT_VECTORS] = {}; // each segment, offset
    int calls_ = 0; // the program's calls, for MachineConfig::break_at
};

} // namespace sim

#endif
