/*
 * Runs DOS programs in an emulator, one batch file to a session. A caller makes a folder, copies
 * programs in and fills the batch lines; the lines are then written to RUN.BAT and a runner script
 * is started through the shell, its exit status becoming true or a message. What the programs did
 * comes back as files in that folder, so it is read after the run and before the folder is
 * removed.
 */
#include "tests/support/dosbox_session.h"

#include "tests/support/machine_list.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace dosbox {

namespace fs = std::filesystem;

const std::vector<std::string>& machine_types()
{
    static const std::vector<std::string> tested = testing_support::tested_dosbox_types();
    return tested;
}

void model_dosbox(sim::MachineConfig& c)
{
    c.teletype_fill = sim::TeletypeFill::seabios_dosbox;
    c.colour_keeps_b000_memory = true;
}

fs::path dos_programs()
{
    const char* dir = std::getenv("VIDPROBE_DOS_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path("build/dos");
}

fs::path fresh_folder(const std::string& name)
{
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    fs::path base = fs::temp_directory_path() / ("vidprobe-dosbox-" + std::to_string(getpid()));
    fs::path folder = base / name;
    // Files left under the same name would otherwise be read as this session's results.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void remove_folder(const fs::path& folder)
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::remove(folder.parent_path(), ignored); // only when empty
}

void copy_program(const Session& s, const std::string& file)
{
    fs::copy_file(dos_programs() / file, s.folder / file, fs::copy_options::overwrite_existing);
}

bool unpack_release(const fs::path& folder, std::string& problem)
{
    fs::path zip = dos_programs() / "../dist/VIDPROBE.ZIP";
    if (!fs::exists(zip)) {
        problem = zip.string() + ": run make dist first";
        return false;
    }
    std::string unzip = "unzip -q '" + zip.string() + "' -d '" + folder.string() + "'";
    if (std::system(unzip.c_str()) != 0) {
        problem = unzip + " failed";
        return false;
    }
    return true;
}

long command_number(const std::string& command, int base)
{
    std::FILE* out = popen(command.c_str(), "r");
    if (out == nullptr)
        return -1;
    char text[32] = {};
    bool read = std::fgets(text, sizeof text, out) != nullptr;
    pclose(out);
    char* end = nullptr;
    long n = read ? std::strtol(text, &end, base) : -1;
    // With no digits strtol leaves end at text, so a blank line gives -1, while "1234" in base 10
    // gives 1234.
    return read && end != text ? n : -1;
}

bool run_taking_errors(Session& s, const std::string& program, const std::vector<std::string>& args, int& status,
                       std::string& errors, std::string& problem, std::string* output)
{
    copy_program(s, program);
    copy_program(s, "ERRTO.COM");
    std::string line = "ERRTO ERR.TXT " + program;
    for (const std::string& arg : args)
        line += " " + arg;
    if (output != nullptr)
        line += " > OUT.TXT";
    // This replaces the caller's lines. The status is saved straight after the program, before
    // another command can change ERRORLEVEL.
    s.lines = {line, save_errorlevel("EL.TXT")};
    if (!run(s, problem))
        return false;
    status = read_number(s.folder / "EL.TXT");
    errors = read_file(s.folder / "ERR.TXT");
    if (output != nullptr)
        *output = read_file(s.folder / "OUT.TXT");
    return true;
}

std::string numbered(const char* prefix, size_t i, const char* extension)
{
    return prefix + std::to_string(i + 1) + extension;
}

// Without CALL, DOS would not come back to RUN.BAT and the lines after it would be lost. The full
// path works from A: too.
std::string save_errorlevel(const std::string& file) { return "CALL C:\\SAVEEL.BAT " + file; }

bool run(const Session& s, std::string& problem)
{
    {
        // The block closes the file, and so flushes it, before the emulator reads it.
        std::ofstream bat(s.folder / "RUN.BAT", std::ios::binary);
        bat << "@ECHO OFF\r\n";
        for (const std::string& line : s.lines)
            bat << line << "\r\n";
    }
    std::string timeout = std::to_string(s.timeout_seconds);
    std::string folder = "'" + s.folder.string() + "'";
    bool x = s.emulator == Emulator::dosbox_x;
    // The third argument differs by runner: the processor type for DOSBox-X, the cycles for
    // DOSBox.
    std::string command =
        x ? "node '" VIDPROBE_SOURCE_DIR "/scripts/dosboxx/run.js' " + folder + " '" + s.machine + "' '" + s.cputype + "' " + timeout
          : "sh '" VIDPROBE_SOURCE_DIR "/scripts/dosbox_run.sh' " + folder + " '" + s.machine + "' '" + s.cycles + "' " + timeout;
    int status = std::system(command.c_str());
    if (status != 0) {
        problem = std::string(x ? "DOSBox-X" : "dosbox") + " on " + s.machine + " ended with status " +
                  std::to_string(WEXITSTATUS(status)) + " (see " + (s.folder / (x ? "dosboxx.log" : "dosbox.log")).string() + ")";
        return false;
    }
    return true;
}

int read_number(const fs::path& path)
{
    std::istringstream in(read_file(path));
    int n = -1;
    in >> n;
    // A failed conversion can store 0 in n, so the stream's state decides, not n.
    return in ? n : -1;
}

} // namespace dosbox
