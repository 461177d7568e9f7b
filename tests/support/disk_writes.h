// A program's DOS calls on the simulated PC, counted as its disk counts
// writes (sim::MachineConfig::disk_fails_at), so that a test can make the
// disk fail at a step it names.
#ifndef VIDPROBE_TESTS_DISK_WRITES_H
#define VIDPROBE_TESTS_DISK_WRITES_H

#include "machine/bios.h"
#include "sim/sim_pc.h"

#include <cstdint>
#include <vector>

namespace testing_support {

// A call that writes to the disk: a create, a delete, a rename, or a write
// to a file's handle (handles 0 to 4 are the standard devices).
inline bool writes_to_disk(const sim::InterruptCall& c)
{
    uint8_t ah = c.in.ah;
    return ah == DOS_CREATE || ah == DOS_CREATE_NEW || ah == DOS_DELETE || ah == DOS_RENAME ||
           (ah == DOS_WRITE && c.in.bx >= 5);
}

// The number of the disk write (1 the first) that the last int 21h call of
// that function was, or 0.
inline int last_disk_write(const std::vector<sim::InterruptCall>& dos_calls, uint8_t ah)
{
    int n = 0, last = 0;
    for (const sim::InterruptCall& c : dos_calls) {
        n += writes_to_disk(c);
        if (c.in.ah == ah)
            last = n;
    }
    return last;
}

} // namespace testing_support

#endif
