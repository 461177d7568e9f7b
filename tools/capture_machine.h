// A PC captured by VPCAPT (capture/capture_format.h) as the simulated PC's
// configuration: the adapter's answers (the functionality/state call, the
// data area byte 0040:0087), the video ROM, the resident display service's
// replies, the Chinese system's answer, the rows and the cursor row.
#ifndef VIDPROBE_TOOLS_CAPTURE_MACHINE_H
#define VIDPROBE_TOOLS_CAPTURE_MACHINE_H

#include "sim/sim_pc.h"

#include <string>
#include <vector>

namespace tools {

// What keeps a capture from being replayed: the file (it cannot be read,
// is no capture, is cut short or longer, or of another format version), or
// a field whose value no simulated PC shows (a graphics mode, say).
enum class CaptureFault { none, file, field };

// Sets in `config` everything the capture holds and leaves the rest (the
// output, the folder) as it is.  False, with one line saying what is wrong
// (naming the capture `name`, and the field), and the kind of fault.
bool load_capture(const std::vector<uint8_t>& bytes, const std::string& name, sim::MachineConfig& config,
                  std::string& problem, CaptureFault* fault = nullptr);
// The same from a file, read no further than a capture's size and 1 byte;
// a file that cannot be read is a problem too, with the reason.
bool load_capture_file(const std::string& path, sim::MachineConfig& config, std::string& problem,
                       CaptureFault* fault = nullptr);

// Sets the adapter with its own BIOS's answers, in place of those of a
// captured machine (so that --adapter overrides a capture).
void set_adapter(sim::MachineConfig& config, sim::Adapter adapter);

} // namespace tools

#endif
