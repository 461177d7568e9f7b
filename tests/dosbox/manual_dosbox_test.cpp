// The DOS user's texts of the release, VIDPROBE.TXT and SCRPLAY.TXT, read
// as a DOS user reads them: the zip unpacked where the manual unpacks it,
// every example typed as written in the folder its prompt names, and the
// lines shown under a prompt the last lines it leaves on the screen.  The
// texts are read as packed (code page 437, CR LF), so the screen's bytes
// are compared with the manual's own.
//
// The texts' conventions, which the manual states for its reader:
//   "  C:\FOLDER> COMMAND"  typed in C:\FOLDER; the lines under it, up to
//                           a blank line or the next prompt, are shown
//   "  $ COMMAND"           a Linux command, run in the sources' folder
//   a block after a line ending in "NAME.BAT:" is that batch file; a bare
//   name lies in the folder of the prompt after it, and C:\AUTOEXEC.BAT
//   runs where it is written, as at the next start.
#include "screen/geometry.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Where the manual unpacks the release: C:\VIDPROBE.
const char UNPACKED[] = "VIDPROBE";

// FreeDOS's package tools, which DOSBox's DOS does not have.
bool needs_freedos(const std::string& command)
{
    return command.rfind("FDINST ", 0) == 0 || command.rfind("FDNPKG ", 0) == 0;
}

struct Example {
    enum Kind { dos, host, batch } kind;
    std::string where;              // the text and its line, for messages
    std::string folder;             // dos: the prompt's folder; batch: the file's name
    std::string command;            // dos and host: as typed; batch: its lines, CR LF
    std::vector<std::string> shown; // the lines under a prompt
};

std::vector<std::string> text_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The examples of one text, in its order: its indented blocks (two blanks,
// after an empty line), each a batch file or prompts with what they show.
std::vector<Example> examples_in(const std::string& text, const std::string& name)
{
    static const std::regex dos_prompt(R"(  ([A-Z]:\\[^ >]*)> (.+))");
    static const std::regex host_prompt(R"(  \$ (.+))");
    std::vector<std::string> lines = text_lines(text);
    std::vector<Example> found;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].rfind("  ", 0) != 0 || !lines[i - 1].empty())
            continue;
        const std::string intro = i >= 2 ? lines[i - 2] : "";
        size_t end = i;
        while (end < lines.size() && lines[end].rfind("  ", 0) == 0)
            ++end;
        std::string where = name + " line " + std::to_string(i + 1);
        if (ends_with(intro, ".BAT:")) {
            Example bat{Example::batch, where, intro.substr(intro.rfind(' ') + 1), "", {}};
            bat.folder.pop_back(); // the colon
            for (size_t j = i; j < end; ++j)
                bat.command += lines[j].substr(2) + "\r\n";
            found.push_back(bat);
        } else {
            bool in_prompt = false;
            for (size_t j = i; j < end; ++j) {
                std::smatch m;
                where = name + " line " + std::to_string(j + 1);
                if (std::regex_match(lines[j], m, dos_prompt)) {
                    found.push_back({Example::dos, where, m[1], m[2], {}});
                    in_prompt = true;
                } else if (std::regex_match(lines[j], m, host_prompt)) {
                    found.push_back({Example::host, where, "", m[1], {}});
                    in_prompt = true;
                } else if (in_prompt) {
                    found.back().shown.push_back(lines[j].substr(2));
                }
            }
        }
        i = end;
    }
    return found;
}

// A DOS path on C: as a path in the folder mounted there.
fs::path on_host(const fs::path& mounted, std::string dos_path)
{
    EXPECT_EQ(dos_path.rfind("C:\\", 0), 0u) << dos_path << ": the tests mount only C:";
    std::string relative = dos_path.substr(std::min<size_t>(3, dos_path.size()));
    for (char& c : relative)
        c = c == '\\' ? '/' : c;
    return mounted / relative;
}

// The text rows of a SCRDUMP screen, blanks at their ends cut.
std::vector<std::string> screen_rows(const std::string& dump)
{
    std::vector<std::string> rows;
    for (int r = 0; r < SCREEN_ROWS && dump.size() >= SCREEN_BYTES; ++r) {
        std::string row;
        for (int c = 0; c < SCREEN_COLS; ++c)
            row += dump[static_cast<size_t>((r * SCREEN_COLS + c) * 2)];
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// The last `count` rows that hold anything.
std::vector<std::string> last_rows(std::vector<std::string> rows, size_t count)
{
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    rows.erase(rows.begin(), rows.begin() + static_cast<long>(rows.size() - std::min(count, rows.size())));
    return rows;
}

// Runs a Linux command in `folder`: its status, and its output in `out`.
int run_on_host(const fs::path& folder, const std::string& command, std::string& out)
{
    std::string line = "cd '" + folder.string() + "' && " + command + " 2>&1";
    std::FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReleaseManual, ExamplesRunAsWritten)
{
    dosbox::Session s;
    s.machine = "svga_s3";
    s.folder = dosbox::fresh_folder("manual");
    fs::path unpacked = s.folder / UNPACKED;
    std::string problem;
    ASSERT_TRUE(dosbox::unpack_release(unpacked, problem)) << problem;
    fs::create_directories(s.folder / "TEST");
    fs::copy_file(dosbox::dos_programs() / "SCRDUMP.COM", s.folder / "TEST/SCRDUMP.COM");

    std::vector<Example> examples;
    for (const char* text : {"VIDPROBE.TXT", "SCRPLAY.TXT"}) {
        std::vector<Example> more =
            examples_in(dosbox::read_file(unpacked / "DOC/VIDPROBE" / text), text);
        EXPECT_TRUE(std::any_of(more.begin(), more.end(), [](const Example& e) { return e.kind == Example::dos; }))
            << text << " shows no example at a DOS prompt";
        examples.insert(examples.end(), more.begin(), more.end());
    }

    // Each batch file first, where it lies; then each prompt in its folder on
    // a clear screen, its ERRORLEVEL and its screen kept as E<n> and S<n>.
    std::vector<std::string> batch_names;
    std::vector<const Example*> typed;
    for (size_t i = 0; i < examples.size(); ++i) {
        const Example& e = examples[i];
        if (e.kind == Example::batch) {
            std::string path = e.folder;
            if (path.find('\\') == std::string::npos) {
                size_t next = i;
                while (next < examples.size() && examples[next].kind != Example::dos)
                    ++next;
                ASSERT_LT(next, examples.size()) << e.where << ": no prompt runs " << path;
                const std::string& folder = examples[next].folder;
                path = folder + (ends_with(folder, "\\") ? "" : "\\") + path;
                batch_names.push_back(e.folder.substr(0, e.folder.size() - 4));
            }
            std::ofstream(on_host(s.folder, path), std::ios::binary) << e.command;
            if (path == "C:\\AUTOEXEC.BAT")
                s.lines.push_back("CALL " + path);
        } else if (e.kind == Example::dos && !needs_freedos(e.command)) {
            typed.push_back(&e);
            std::string n = std::to_string(typed.size());
            bool is_batch = std::find(batch_names.begin(), batch_names.end(), e.command) != batch_names.end();
            s.lines.insert(s.lines.end(), {"CD " + e.folder, "CLS", (is_batch ? "CALL " : "") + e.command,
                                           dosbox::save_errorlevel("C:\\TEST\\E" + n + ".TXT"),
                                           "C:\\TEST\\SCRDUMP C:\\TEST\\S" + n + ".BIN"});
        }
    }
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    for (size_t i = 0; i < typed.size(); ++i) {
        const Example& e = *typed[i];
        std::string n = std::to_string(i + 1);
        std::vector<std::string> rows = screen_rows(dosbox::read_file(s.folder / "TEST" / ("S" + n + ".BIN")));
        ASSERT_EQ(rows.size(), size_t(SCREEN_ROWS)) << e.where << ": no screen after " << e.command;
        std::string screen;
        for (const std::string& row : rows)
            screen += row + "\n";
        EXPECT_EQ(screen.find("Illegal command"), std::string::npos) << e.where << ": " << e.command << "\n" << screen;
        int status = dosbox::read_number(s.folder / "TEST" / ("E" + n + ".TXT"));
        EXPECT_TRUE(status >= 0 && status < 64) << e.where << ": " << e.command << " gave " << status << "\n" << screen;
        if (!e.shown.empty()) {
            EXPECT_EQ(last_rows(rows, e.shown.size()), e.shown) << e.where << ": " << e.command << "\n" << screen;
        }
    }

    // The Linux commands run in the sources' folder, which holds the build
    // and what the DOS examples wrote in C:\ (the capture).
    fs::create_directory_symlink(fs::path(VIDPROBE_SIM).parent_path(), s.folder / "build");
    for (const Example& e : examples) {
        if (e.kind != Example::host)
            continue;
        std::string out;
        int status = run_on_host(s.folder, e.command, out);
        EXPECT_TRUE(status >= 0 && status < 64) << e.where << ": " << e.command << " gave " << status << "\n" << out;
        std::vector<std::string> out_lines = text_lines(out);
        if (!e.shown.empty()) {
            EXPECT_EQ(last_rows(out_lines, e.shown.size()), e.shown) << e.where << ": " << e.command;
        }
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

} // namespace
