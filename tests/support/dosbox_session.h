// Running DOS programs in a headless DOSBox: one session is one batch file
// on one machine type, in a fresh folder mounted as C:, run by the
// project's one DOSBox runner, scripts/dosbox_run.sh, or by its DOSBox-X
// runner, scripts/dosboxx/run.js.
#ifndef VIDPROBE_TESTS_DOSBOX_SESSION_H
#define VIDPROBE_TESTS_DOSBOX_SESSION_H

#include "sim/sim_pc.h"
#include "tests/support/case_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dosbox {

// The machine types VIDPROBE and VPCAPT are run on, one for each of
// DOSBox's adapters (those with a status in scripts/dosbox_machines.txt);
// tests/machines/ keeps a capture of each.
const std::vector<std::string>& machine_types();

enum class Emulator { dosbox, dosbox_x };

struct Session {
    Emulator emulator = Emulator::dosbox;
    std::string machine;            // the emulator's machine type
    std::filesystem::path folder;   // mounted as C:
    std::vector<std::string> lines; // the batch file RUN.BAT
    int timeout_seconds = 120;
    std::string cycles = "max";     // DOSBox's; DOSBox-X runs at a fixed speed of its own
    std::string cputype = "386";    // DOSBox-X's processor type
};

// The simulated PC set up as DOSBox is where PCs differ: its BIOS fills a
// teletype scroll's new line with 07h, and its colour adapters leave plain
// memory at B000h.  Every test that compares with DOSBox starts from this.
void model_dosbox(sim::MachineConfig& c);

// Where the DOS programs were built (VIDPROBE_DOS_DIR, or build/dos).
std::filesystem::path dos_programs();

// A new empty folder for a session.
std::filesystem::path fresh_folder(const std::string& name);

// Removes a session's folder, and the folder of all sessions once empty.
void remove_folder(const std::filesystem::path& folder);

// Copies a built DOS program into the folder.
void copy_program(const Session& s, const std::string& file);

// Unpacks the release, make dist's zip beside the DOS programs, into
// `folder` as a DOS user unpacks it: false, with the problem, when it
// cannot.
bool unpack_release(const std::filesystem::path& folder, std::string& problem);

// Runs the session through its emulator's runner; false when the emulator
// failed or did not end in time.
bool run(const Session& s, std::string& problem);

// Runs PROGRAM ARGS in the session's folder through ERRTO.COM, which takes
// its standard error to a file (COMMAND.COM redirects standard output
// only); copies both programs there.  False when DOSBox failed; otherwise
// the program's exit status and what it wrote on standard error, and on
// standard output when `output` is given (redirected to a file then).
bool run_taking_errors(Session& s, const std::string& program, const std::vector<std::string>& args, int& status,
                       std::string& errors, std::string& problem, std::string* output = nullptr);

// The file of case i (from 0) of a session: PREFIX, i + 1, EXTENSION
// ("E1.TXT"), an 8.3 name.
std::string numbered(const char* prefix, size_t i, const char* extension);

// The batch line that writes the ERRORLEVEL, 0..255 exactly, to FILE.
std::string save_errorlevel(const std::string& file);

// The number that a shell command prints first, read in `base` (10, 16);
// -1 when it prints none.
long command_number(const std::string& command, int base);

// A file's bytes, or "" when missing (tests/support/case_folder.h).
using testing_support::read_file;
// The number a file holds as text, or -1.
int read_number(const std::filesystem::path& path);

} // namespace dosbox

#endif
