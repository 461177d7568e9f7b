// DOSBox-X as a PC of the differential tests: its machine types, a session
// on one of them, and the simulated PC set up as its firmware behaves where
// PCs differ.
#ifndef VIDPROBE_TESTS_DOSBOXX_DOSBOXX_MACHINES_H
#define VIDPROBE_TESTS_DOSBOXX_DOSBOXX_MACHINES_H

#include "sim/sim_pc.h"
#include "tests/support/dosbox_session.h"

#include <string>
#include <vector>

namespace dosboxx {

// Every machine type that scripts/dosboxx/run.js runs (its machines.txt):
// monochrome, CGA, PCjr and Tandy, EGA and MCGA, VGA and SVGA.
const std::vector<std::string>& machine_types();

// A machine type as a test name's part ("svga_s3trio64v+" has a "+").
std::string test_name(const std::string& machine);

// A session on DOSBox-X of that machine type and processor, in a fresh
// folder named after both, with the DOS programs copied in.
dosbox::Session session(const std::string& machine, const std::string& cputype,
                        const std::vector<const char*>& programs);

// Where DOSBox-X's firmware behaves as DOSBox's does, and where not, as the
// comparisons of the DOSBox-X tests find it:
// - its BIOS fills the line a teletype scroll brings in with the attribute
//   at the cursor, as IBM's does (DOSBox's fills it with 07h);
// - after setting mode 7 it gives the cursor lines 6 to 7, as DOSBox's;
// - its colour machines leave B000h-B7FFh without memory, as a real CGA,
//   EGA or VGA does (DOSBox keeps memory there), all but the Tandy, which
//   keeps its video memory there too.
void model_dosbox_x(sim::MachineConfig& c, const std::string& machine);

} // namespace dosboxx

#endif
