/*
 * Builds the batch lines that run VIDPROBE, VPCAPT and the library scripts under DOS, and
 * afterwards reads or checks the files those lines left behind. Builders and readers meet through
 * the names of files and folders, many of them numbered by position in a list, so both sides must
 * walk the same list in the same order. For VIDPROBE's cases, vidprobe_pc joins both halves around
 * one DOS session. For captures and library scripts, the caller takes the lines, runs them and
 * then calls the matching expect function on the same folder.
 */
#include "tests/dosbox/dos_batch.h"

#include "runtime/sysexits.h"
#include "screen/geometry.h"
#include "tests/capture_differential.h"
#include "tests/differential.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/vidprobe_cases.h"
#include "tools/capture_machine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace dos_batch {

namespace fs = std::filesystem;

using differential::SCREEN_BYTES;

namespace {

void add(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// A screen dump's text page and cursor position (not the cursor's shape,
// which each BIOS sets for its own font); "" when SCRDUMP wrote none.
std::string dumped_screen(const fs::path& file)
{
    // A file of any other length counts as no dump, so a missing or cut-off one gives "" too.
    std::string bytes = dosbox::read_file(file);
    return bytes.size() == SCREEN_BYTES + 4 ? bytes.substr(0, SCREEN_BYTES + 2) : "";
}

// ---- VIDPROBE's cases ----

// Case i (files numbered i + 1): the stand-in loaded, the cursor brought to
// the start row (CLS, then a line for every row above it), VIDPROBE, its
// ERRORLEVEL in Ei.TXT, the screen in Si.BIN, the Chinese stand-in's
// requests in Zi.LOG.
void add_case(std::vector<std::string>& l, size_t i, const vidprobe_cases::Case& c)
{
    vidprobe_cases::StandIn loaded = vidprobe_cases::stand_in(c.stand);
    const std::string& program = loaded.program;
    if (!program.empty())
        l.push_back(program + " " + loaded.argument);
    l.push_back("CLS");
    // Rows count from 1 here: a start_row of 3 adds two blank lines after the CLS, a start_row of
    // 1 adds none.
    for (int row = 1; row < c.start_row; ++row)
        l.push_back("ECHO.");
    // The tail is joined on without a space, so it has to bring its own separator.
    l.push_back(std::string("VIDPROBE") + c.tail + (c.redirected ? " > " + dosbox::numbered("R", i, ".TXT") : ""));
    // The status is saved before SCRDUMP runs, because that program's own exit status would
    // replace it.
    l.push_back(dosbox::save_errorlevel(dosbox::numbered("E", i, ".TXT")));
    l.push_back("SCRDUMP " + dosbox::numbered("S", i, ".BIN"));
    if (program == "ZUNOSTUB") {
        l.push_back("ZUNOSTUB LOG");
        // The log has one fixed name, so it is renamed before a later case can use that name
        // again.
        l.push_back("REN ZUNO.LOG " + dosbox::numbered("Z", i, ".LOG"));
    }
    if (!program.empty())
        l.push_back(program + " OFF");
}

constexpr const char* CAPTURE_FILE = "PC.CAP";

// VPCAPT first, then every case.
std::vector<std::string> vidprobe_lines()
{
    std::vector<std::string> l{std::string("VPCAPT ") + CAPTURE_FILE + " > PC.TXT"};
    add(l, vidprobe_case_lines(vidprobe_cases::CASES));
    return l;
}

// What every case left in `folder`, each with the capture replayed.
bool read_vidprobe_runs(const fs::path& folder, std::vector<differential::CaseRun>& runs, std::string& problem)
{
    sim::MachineConfig captured;
    if (!tools::load_capture_file((folder / CAPTURE_FILE).string(), captured, problem))
        return false;
    for (size_t i = 0; i < vidprobe_cases::CASES.size(); ++i) {
        const vidprobe_cases::Case& c = vidprobe_cases::CASES[i];
        differential::CaseRun run;
        run.machine = captured;
        // A missing or unreadable status file gives -1, so a case that never ran still gets its
        // entry and the runs stay in step with CASES.
        run.status = dosbox::read_number(folder / dosbox::numbered("E", i, ".TXT"));
        // Without redirection the output went to the screen, and there is no R file to read.
        if (c.redirected)
            run.output = dosbox::read_file(folder / dosbox::numbered("R", i, ".TXT"));
        run.screen = dumped_screen(folder / dosbox::numbered("S", i, ".BIN"));
        // Cases without ZUNOSTUB leave no Z file, which reads as "".
        run.chinese_log = dosbox::read_file(folder / dosbox::numbered("Z", i, ".LOG"));
        runs.push_back(run);
    }
    return true;
}

// ---- VPCAPT ----

using capture_differential::SetUp;
using capture_differential::set_ups;

// The batch lines that load the set-up's stand-ins, and those that take
// them out again, the last loaded first.
std::vector<std::string> loading(const SetUp& s)
{
    std::vector<std::string> lines;
    for (vidprobe_cases::Stand stand : s.stands) {
        vidprobe_cases::StandIn loaded = vidprobe_cases::stand_in(stand);
        // Unlike add_case, this does not skip an empty program name, so each stand of a set-up
        // must name a program.
        lines.push_back(loaded.program + " " + loaded.argument);
    }
    return lines;
}

std::vector<std::string> unloading(const SetUp& s)
{
    std::vector<std::string> lines;
    for (auto stand = s.stands.rbegin(); stand != s.stands.rend(); ++stand)
        lines.push_back(vidprobe_cases::stand_in(*stand).program + " OFF");
    return lines;
}

// Checks set-up i from the files capture_lines had written. A wrong status or report is noted and
// the check goes on, but without a dump there is nothing to compare the replay with, so the
// function returns there; the caller's loop still reaches the next set-up.
void check_replay(const std::string& pc, const fs::path& folder, size_t i)
{
    EXPECT_EQ(dosbox::read_number(folder / dosbox::numbered("V", i, ".TXT")), 0) << "VPCAPT's status";
    EXPECT_EQ(dosbox::read_file(folder / dosbox::numbered("P", i, ".TXT")),
              capture_differential::captured_line(dosbox::numbered("C", i, ".CAP")));
    std::string dump = dumped_screen(folder / dosbox::numbered("S", i, ".BIN"));
    ASSERT_EQ(dump.size(), SCREEN_BYTES + 2) << "SCRDUMP wrote no screen";
    capture_differential::expect_replays_as(pc, folder / dosbox::numbered("C", i, ".CAP"),
                                            dosbox::read_number(folder / dosbox::numbered("E", i, ".TXT")), dump,
                                            folder / dosbox::numbered("O", i, ".TXT"));
}

void check_bad_name(const fs::path& folder)
{
    EXPECT_EQ(dosbox::read_number(folder / "BADNAME.TXT"), EXIT_CANT_CREATE);
    std::string screen = dosbox::read_file(folder / "BADNAME.BIN");
    ASSERT_EQ(screen.size(), SCREEN_BYTES + 4) << "SCRDUMP wrote no screen";
    std::string first_row, second_row;
    for (size_t col = 0; col < 80; ++col) {
        // A cell is two bytes with the character first, so col * 2 picks the characters and passes
        // over the attributes.
        first_row.push_back(screen[col * 2]);
        second_row.push_back(screen[ROW_BYTES + col * 2]);
    }
    std::string line = "VPCAPT: cannot create NOSUCH\\C.CAP: path not found";
    // The message is 50 characters long, so 30 blanks must follow it; the blank second row shows
    // that nothing more was printed.
    EXPECT_EQ(first_row, line + std::string(80 - line.size(), ' '));
    EXPECT_EQ(second_row, std::string(80, ' '));
    EXPECT_EQ(screen[SCREEN_BYTES], 1) << "the cursor on the next row";
}

// ---- the library scripts ----

// The folder of script i: D01, D02, ...
std::string script_folder(size_t i)
{
    char name[8];
    // The width is a minimum: i = 0 gives D01, i = 11 gives D12 and i = 99 gives D100.
    std::snprintf(name, sizeof name, "D%02zu", i + 1);
    return name;
}

// The script as played on a machine: the text segment it shows.
void place_script(const fs::path& script, const fs::path& dest, sim::Adapter adapter)
{
    std::ofstream out(dest, std::ios::binary);
    out << differential::script_for_segment(dosbox::read_file(script), adapter == sim::Adapter::mga ? MONO_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT);
}

// The names of the dumps a script made itself. FINAL.BIN is left out because the batch file's
// SCRDUMP writes it, not the script. A set makes the comparison independent of the order in which
// the directory is listed.
std::set<std::string> bin_files(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".BIN" && e.path().filename() != "FINAL.BIN")
            names.insert(e.path().filename().string());
    return names;
}

} // namespace

// Files are numbered by position in the list given, so whoever reads them must use that same list.
std::vector<std::string> vidprobe_case_lines(const std::vector<vidprobe_cases::Case>& cases)
{
    std::vector<std::string> l;
    for (size_t i = 0; i < cases.size(); ++i)
        add_case(l, i, cases[i]);
    return l;
}

differential::Pc vidprobe_pc(const std::string& name, const std::function<dosbox::Session()>& session,
                             const std::function<void(sim::MachineConfig&)>& model)
{
    // Nothing runs until the returned function is called; it holds its own copies of session and
    // model, so it can outlive the caller's.
    return {name, [session, model](differential::PcRuns& runs, std::string& problem) {
                dosbox::Session s = session();
                for (const char* program : {"VPCAPT.COM", "VIDPROBE.COM", "SCRDUMP.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
                    dosbox::copy_program(s, program);
                s.lines = vidprobe_lines();
                // Set before the run, so the caller knows the folder even when the run fails.
                runs.folder = s.folder;
                if (!dosbox::run(s, problem) || !read_vidprobe_runs(s.folder, runs.cases, problem))
                    return false;
                // The model is applied last, on top of the captured configuration each run was
                // given.
                for (differential::CaseRun& run : runs.cases)
                    model(run.machine);
                return true;
            }};
}

// Set-up i: C<i>.CAP the capture, P<i>.TXT VPCAPT's report and V<i>.TXT its
// status, E<i>.TXT VIDPROBE's status and S<i>.BIN the screen it left.
std::vector<std::string> capture_lines()
{
    std::vector<std::string> l;
    for (size_t i = 0; i < set_ups().size(); ++i) {
        const SetUp& s = set_ups()[i];
        add(l, loading(s));
        l.push_back("CLS");
        // From the top row, 24 line ends bring the cursor to row 24 counted from 0, the last of 25
        // rows, without scrolling.
        if (s.bottom_row)
            add(l, std::vector<std::string>(24, "ECHO."));
        // The capture comes before VIDPROBE so that it records what VIDPROBE is about to meet, and
        // the report goes to a file so that it takes up no rows of the screen.
        l.push_back("VPCAPT " + dosbox::numbered("C", i, ".CAP") + " > " + dosbox::numbered("P", i, ".TXT"));
        l.push_back(dosbox::save_errorlevel(dosbox::numbered("V", i, ".TXT")));
        l.push_back("VIDPROBE");
        l.push_back(dosbox::save_errorlevel(dosbox::numbered("E", i, ".TXT")));
        l.push_back("SCRDUMP " + dosbox::numbered("S", i, ".BIN"));
        add(l, unloading(s));
    }
    // A file that cannot be created: VPCAPT says so on the screen.
    l.push_back("CLS");
    // Not redirected, since check_bad_name looks for the message in the top row, where the CLS
    // before it makes it start.
    l.push_back("VPCAPT NOSUCH\\C.CAP");
    l.push_back(dosbox::save_errorlevel("BADNAME.TXT"));
    l.push_back("SCRDUMP BADNAME.BIN");
    return l;
}

void expect_captures_replay(const fs::path& folder, const std::string& pc)
{
    for (size_t i = 0; i < set_ups().size(); ++i) {
        SCOPED_TRACE(set_ups()[i].name);
        check_replay(pc, folder, i);
    }
    check_bad_name(folder);
}

// Checks one set-up alone, without the bad-name check and without a trace naming the set-up.
void expect_capture_replays(const fs::path& folder, size_t i, const std::string& pc) { check_replay(pc, folder, i); }

// Besides giving the lines, this creates the script folders and files, so it must be called with
// the session's folder before the run. The adapter must match the one later given to
// expect_library_scripts, or the two sides play different scripts.
std::vector<std::string> library_lines(const fs::path& folder, sim::Adapter adapter)
{
    std::vector<std::string> l;
    std::vector<fs::path> all = differential::library_scripts();
    for (size_t i = 0; i < all.size(); ++i) {
        std::string d = script_folder(i);
        fs::create_directories(folder / d);
        place_script(all[i], folder / d / "SCRIPT.SCR", adapter);
        // The path starts at the root because the previous script left the batch file in its own
        // folder. The programs are reached through "..", so they must lie in the root.
        l.push_back("CD \\" + d);
        l.push_back("..\\SETMODE");
        l.push_back("..\\SCRPLAY SCRIPT.SCR > OUT.TXT");
        l.push_back(dosbox::save_errorlevel("EL.TXT"));
        l.push_back("..\\SCRDUMP FINAL.BIN");
    }
    return l;
}

void expect_library_scripts(const fs::path& folder, const sim::MachineConfig& sim_pc, const std::string& pc)
{
    std::vector<fs::path> all = differential::library_scripts();
    // With no scripts the loop would check nothing and the test would pass.
    ASSERT_FALSE(all.empty());
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].filename().string() + " on " + pc);
        fs::path on_dos = folder / script_folder(i);
        fs::path on_sim = dosbox::fresh_folder(folder.filename().string() + "-sim-" + script_folder(i));
        place_script(all[i], on_sim / "SCRIPT.SCR", sim_pc.adapter);
        differential::SimRun p = differential::play_script(sim_pc, on_sim);

        EXPECT_EQ(dosbox::read_number(on_dos / "EL.TXT"), p.status);
        EXPECT_EQ(dosbox::read_file(on_dos / "OUT.TXT"), p.output);
        // A missing file gives "", for which substr(0, ...) is still valid, so it reaches the
        // comparison instead of throwing.
        std::string final_screen = dosbox::read_file(on_dos / "FINAL.BIN").substr(0, SCREEN_BYTES + 2);
        EXPECT_EQ(differential::dump_difference(pc, final_screen, p.screen), "") << "the screen at the end";
        // This catches a dump that only the simulator made; the loop below goes through the DOS
        // side's names alone.
        EXPECT_EQ(bin_files(on_dos), bin_files(on_sim));
        for (const std::string& dump : bin_files(on_dos)) {
            EXPECT_EQ(differential::dump_difference(pc, dosbox::read_file(on_dos / dump), dosbox::read_file(on_sim / dump)),
                      "")
                << dump;
        }
        // HasFailure covers the whole test, so after the first failure the simulator folders of
        // all later scripts are kept as well.
        if (!::testing::Test::HasFailure())
            dosbox::remove_folder(on_sim);
    }
}

} // namespace dos_batch
