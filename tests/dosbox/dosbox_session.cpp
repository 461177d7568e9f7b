/*
 * Runs a list of batch lines in DOSBox and reads back the files they leave. A caller makes a fresh
 * folder, copies the DOS programs into it, fills in the session's lines and calls run, which
 * mounts that folder as drive C:. Results come back only as files in the folder, picked up with
 * read_file and read_number.
 */
#include "tests/dosbox/dosbox_session.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace dosbox {

namespace fs = std::filesystem;

// Changes two fields and keeps the rest, so it can be applied on top of a captured configuration.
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
    // The process number keeps test processes running side by side from deleting each other's
    // folders.
    fs::path base = fs::temp_directory_path() / ("vidprobe-dosbox-" + std::to_string(getpid()));
    fs::path folder = base / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void remove_folder(const fs::path& folder)
{
    // With an error code given, a failed removal does not throw and so cannot fail a test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::remove(folder.parent_path(), ignored); // only when empty
}

void copy_program(const Session& s, const std::string& file)
{
    // Throws when the program has not been built; copying it again into the same folder is
    // allowed.
    fs::copy_file(dos_programs() / file, s.folder / file, fs::copy_options::overwrite_existing);
}

std::vector<std::string> errorlevel_to(const std::string& file)
{
    // IF ERRORLEVEL n holds for n and above, so going up the last one that
    // holds is the value.  (A redirection on an IF line would create the
    // file even when the IF does not hold, so the value goes through EL.)
    std::vector<std::string> lines;
    // For a status of 74, the lines for 0 to 74 all hold and the last of them leaves EL=74. The
    // line for 0 always holds, so no value from an earlier program survives.
    for (int n = 0; n <= 255; ++n)
        lines.push_back("IF ERRORLEVEL " + std::to_string(n) + " SET EL=" + std::to_string(n));
    lines.push_back("ECHO %EL%>" + file);
    return lines;
}

bool run(const Session& s, std::string& problem)
{
    {
        // The inner blocks close both files, and so write them out, before DOSBox starts and reads
        // them.
        std::ofstream bat(s.folder / "RUN.BAT", std::ios::binary);
        bat << "@ECHO OFF\r\n";
        for (const std::string& line : s.lines)
            bat << line << "\r\n";
    }
    {
        std::ofstream conf(s.folder / "dosbox.conf");
        conf << "[sdl]\noutput=surface\nfullscreen=false\n"
             << "[dosbox]\nmachine=" << s.machine << "\nmemsize=4\n"
             << "[render]\nframeskip=10\n"
             << "[cpu]\ncore=normal\ncputype=auto\ncycles=" << s.cycles << "\n"
             << "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
             << "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n"
             << "[dos]\nxms=true\nems=false\numb=false\nkeyboardlayout=none\n"
             << "[autoexec]\nmount c \"" << s.folder.string() << "\"\nc:\ncall RUN.BAT\nexit\n";
    }
    // The dummy drivers let DOSBox run without a display or sound, and timeout ends a batch file
    // that hangs.
    std::string command = "cd '" + s.folder.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                          std::to_string(s.timeout_seconds) +
                          " dosbox -conf dosbox.conf -noconsole -exit >dosbox.log 2>&1 </dev/null";
    int status = std::system(command.c_str());
    // This is the status of DOSBox itself; a DOS program that fails is seen only in the files the
    // batch lines save.
    if (status != 0) {
        problem = "dosbox on " + s.machine + " ended with status " + std::to_string(WEXITSTATUS(status)) +
                  " (see " + (s.folder / "dosbox.log").string() + ")";
        return false;
    }
    return true;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives -1 for a missing, empty or non-numeric file; blanks before the number and whatever follows
// it, such as the line end, are ignored.
int read_number(const fs::path& path)
{
    std::istringstream in(read_file(path));
    int n = -1;
    in >> n;
    return in ? n : -1;
}

} // namespace dosbox
