// The DOS programs in a memory block smaller than a segment.  MEMHOLE.COM
// leaves a hole of a given size in front of a guard block that covers the
// rest of the program's segment but its top, where DOSBox pushes when it
// starts a program (as many bytes as the program's environment takes).
// The program is loaded into the hole and must run, or refuse with one
// line and EXIT_NO_MEMORY; VIDPROBE.COM, whose own guard checks, refuses
// with status 0 and, given NOMSG, no line, as its statuses are adapters to
// a batch file.  Either way the memory chain and the guard block stay as
// they were (MEMHOLE writes them before and after).  The line is read from
// the screen (SCRDUMP.COM), not through ERRTO.COM, which would take a part
// of the hole in front of it.
#include "runtime/sysexits.h"
#include "tests/support/dosbox_session.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct MemoryCase {
    const char* name;
    const char* program;
    const char* args;
    int hole_kib;
    const char* ran; // its line on row 0 when it has the memory it needs
    const char* made; // the file it writes then ("" none)
    int ran_status = 0;
    const char* refused = "This program needs more memory."; // its line on row 0 when short
    int refused_status = EXIT_NO_MEMORY;
};

// Whether each row runs or is refused follows from what the program needs
// (its ELF's __paragraphs_needed), so that the table holds as the programs
// grow or shrink; the holes span both sides.  A hole that does not hold
// the program's file is DOS's to refuse, not the program's.
const MemoryCase MEMORY_CASES[] = {
    {"Vpcapt8", "VPCAPT.COM", "PC.CAP", 8, "Captured this PC in PC.CAP.", "PC.CAP"},
    {"Vpcapt10", "VPCAPT.COM", "PC.CAP", 10, "Captured this PC in PC.CAP.", "PC.CAP"},
    {"Vpcapt11", "VPCAPT.COM", "PC.CAP", 11, "Captured this PC in PC.CAP.", "PC.CAP"},
    {"Vpcapt12", "VPCAPT.COM", "PC.CAP", 12, "Captured this PC in PC.CAP.", "PC.CAP"},
    {"Vpcapt16", "VPCAPT.COM", "PC.CAP", 16, "Captured this PC in PC.CAP.", "PC.CAP"},
    {"Scrplay26", "SCRPLAY.COM", "S.SCR", 26, "", "D.BIN"},
    {"Scrplay30", "SCRPLAY.COM", "S.SCR", 30, "", "D.BIN"},
    {"Scrplay38", "SCRPLAY.COM", "S.SCR", 38, "", "D.BIN"},
    {"Scrplay46", "SCRPLAY.COM", "S.SCR", 46, "", "D.BIN"},
    {"Scrplay52", "SCRPLAY.COM", "S.SCR", 52, "", "D.BIN"},
    {"Hello12", "HELLO.COM", "", 12, "", ""}, // the kit's example, which needs more than this hole
    // VIDPROBE's own guard asks what its link asks, the room for its
    // on-demand part and the part itself included.  2: the VGA of vgaonly.
    {"Vidprobe6", "VIDPROBE.COM", "NOMSG", 6, "", "", 2, "", 0},
    {"Vidprobe9", "VIDPROBE.COM", "NOMSG", 9, "", "", 2, "", 0},
    {"Vidprobe12", "VIDPROBE.COM", "NOMSG", 12, "", "", 2, "", 0},
    {"Vidprobe16", "VIDPROBE.COM", "NOMSG", 16, "", "", 2, "", 0},
};

// The paragraphs the program asks of its block, from its ELF beside it;
// -1 when there is none to read (the kit's example keeps none).
long paragraphs_needed(const std::string& program)
{
    std::filesystem::path elf = dosbox::dos_programs() / (program.substr(0, program.find('.')) + ".elf");
    std::string command = "nm -P '" + elf.string() + "' 2>/dev/null | sed -n 's/^__paragraphs_needed A \\([0-9a-f]*\\).*/\\1/p'";
    return dosbox::command_number(command, 16);
}

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

// A script that uses the player's buffers and the shadow screen, and
// dumps: all of its BSS and much of its stack.
const char SCRIPT[] = "scr_select_target 1\r\n"
                      "scr_write \"memory\" 3 4 6 0x1E\r\n"
                      "vid_save_region buf3 0 0 80 25\r\n"
                      "scr_frame 2 2 10 40 0x1F\r\n"
                      "scr_present\r\n"
                      "dump d\r\n";

class MemoryOnDosbox : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryOnDosbox, RunsOrRefusesAndWritesNothingOutsideItsBlock)
{
    const MemoryCase& c = GetParam();
    dosbox::Session s;
    s.machine = "vgaonly";
    s.folder = dosbox::fresh_folder(std::string("memory-") + c.name);
    for (const char* program : {c.program, "SCRDUMP.COM", "MEMHOLE.COM"})
        dosbox::copy_program(s, program);
    // The file, its PSP and its environment must fit, or DOS loads nothing.
    ASSERT_LT(std::filesystem::file_size(s.folder / c.program) + 0x100 + 0x200, size_t(c.hole_kib) * 1024)
        << "a hole too small for " << c.program << "'s file: make it larger";
    {
        std::ofstream script(s.folder / "S.SCR", std::ios::binary);
        script << SCRIPT;
    }
    s.lines = {"MEMHOLE " + std::to_string(c.hole_kib),
               "MEMHOLE BEFORE.BIN",
               "CLS",
               std::string(c.program) + " " + c.args,
               dosbox::save_errorlevel("EL.TXT"),
               "SCRDUMP SCREEN.BIN",
               "MEMHOLE AFTER.BIN"};
    s.timeout_seconds = 60;
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    // Its block is the hole less its environment, taken as at most 64
    // paragraphs (1 KiB).
    long needed = paragraphs_needed(c.program), hole = long(c.hole_kib) * 64;
    bool fits = needed >= 0 && hole >= needed + 64;
    bool short_of_memory = needed < 0 || hole < needed;
    int status = dosbox::read_number(s.folder / "EL.TXT");
    if (!fits && !short_of_memory) // within its environment's size of the border: either
        short_of_memory = status == c.refused_status;
    std::string screen = dosbox::read_file(s.folder / "SCREEN.BIN");
    ASSERT_GE(screen.size(), 160u) << "SCRDUMP wrote no screen";
    std::string row0;
    for (size_t col = 0; col < 80; ++col)
        row0.push_back(screen[col * 2]);
    std::string line = short_of_memory ? c.refused : c.ran;
    EXPECT_EQ(status, short_of_memory ? c.refused_status : c.ran_status)
        << c.program << " needs " << needed << " paragraphs";
    EXPECT_EQ(row0, line + std::string(80 - line.size(), ' '));
    std::string before = dosbox::read_file(s.folder / "BEFORE.BIN");
    // The guard: the rest of the segment the program was loaded into.
    EXPECT_GE(before.size(), size_t(63 - c.hole_kib) * 1024) << "MEMHOLE wrote no guard block";
    EXPECT_TRUE(before == dosbox::read_file(s.folder / "AFTER.BIN")) << "the memory chain or the guard block changed";
    if (!short_of_memory && *c.made != '\0') { // it ran whole: its file is there
        EXPECT_FALSE(dosbox::read_file(s.folder / c.made).empty()) << c.made;
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Holes, MemoryOnDosbox, ::testing::ValuesIn(MEMORY_CASES),
                         [](const ::testing::TestParamInfo<MemoryCase>& p) { return std::string(p.param.name); });

} // namespace
