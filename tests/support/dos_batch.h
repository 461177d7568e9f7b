// The batch files that the DOSBox and the DOSBox-X tests run, and the
// checks of what they leave: both emulators run DOS, so the same batch file
// asks both the same, and the files it writes are read back the same way.
// Each batch file runs many cases one after another in one session; the
// caller runs it (dosbox::run) and then calls the matching check, which
// reports through the test's expectations.
#ifndef VIDPROBE_TESTS_DOSBOX_DOS_BATCH_H
#define VIDPROBE_TESTS_DOSBOX_DOS_BATCH_H

#include "sim/sim_pc.h"
#include "tests/support/dosbox_session.h"
#include "tests/support/vidprobe_cases.h"
#include "tests/support/vidprobe_on_pc.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dos_batch {

// ---- VIDPROBE's case table (tests/support/vidprobe_cases.h) ----------------

// The case table as a PC of the VidprobeOnPc suite: the session that
// `session` makes, with the programs it needs copied in, runs VPCAPT and
// then every case (its stand-in loaded, the cursor brought to its start
// row, VIDPROBE, its ERRORLEVEL, the screen, what the Chinese stand-in was
// asked); the capture, replayed, and `model` set up the simulated PC.
differential::Pc vidprobe_pc(const std::string& name, const std::function<dosbox::Session()>& session,
                             const std::function<void(sim::MachineConfig&)>& model);

// The batch lines of the cases given, alone (no capture): case i's stand-in
// loaded, CLS, VIDPROBE, and its files E<i+1>.TXT (the status), S<i+1>.BIN
// (the screen), R<i+1>.TXT (when redirected) and Z<i+1>.LOG (with the
// Chinese stand-in).  Needs VIDPROBE, SCRDUMP, ZUNOSTUB and DISPSTUB.
std::vector<std::string> vidprobe_case_lines(const std::vector<vidprobe_cases::Case>& cases);

// ---- VPCAPT against VIDPROBE (tests/support/capture_differential.h) --------

// Every set-up captured by VPCAPT into C<i>.CAP and then run by VIDPROBE,
// and a capture into a file that cannot be created.  Needs VPCAPT,
// VIDPROBE, SCRDUMP, ZUNOSTUB and DISPSTUB.
std::vector<std::string> capture_lines();

// Expects each capture replayed to give what VIDPROBE gave, and VPCAPT to
// have refused the bad name.  C1.CAP is the plain set-up's capture.
void expect_captures_replay(const std::filesystem::path& folder, const std::string& pc);

// The same for capture i (from 0) alone: VPCAPT's status in V<i>.TXT and
// its line in P<i>.TXT, the capture C<i>.CAP, VIDPROBE's status in E<i>.TXT
// and its screen in S<i>.BIN.
void expect_capture_replays(const std::filesystem::path& folder, size_t i, const std::string& pc);

// ---- the library scripts (tests/scripts) -------------------------------------

// Every library script in a folder of its own (D01, D02, ...), named for
// the text segment the adapter shows, played by SCRPLAY after SETMODE, its
// status and screen kept.  Needs SCRPLAY, SCRDUMP and SETMODE.
std::vector<std::string> library_lines(const std::filesystem::path& folder, sim::Adapter adapter);

// Expects every script to have given what it gives on the simulated PC
// `sim_pc` (the adapter's segment as above): status, output, every dump,
// the screen at the end.
void expect_library_scripts(const std::filesystem::path& folder, const sim::MachineConfig& sim_pc,
                            const std::string& pc);

} // namespace dos_batch

#endif
