// The test boot disk: its records as the host reads them, the patched ROMs,
// and the monitor on both emulators: how programs end, what it refuses,
// and VIDPROBE's exit status as each firmware makes it.
#include "screen/geometry.h"
#include "tests/firmware/firmware_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace firmware;

// Builds a record as the monitor would frame it: the mark "VPR{", a type character, a four-byte
// length, the data, a checksum and "}". The checksum is the 8-bit sum of the data alone, so
// neither the type nor the length is covered by it.
std::string record(char type, const std::string& data)
{
    uint8_t sum = 0;
    for (char c : data)
        sum = uint8_t(sum + uint8_t(c));
    std::string r = "VPR{";
    r.push_back(type);
    // The length goes out low byte first: 300 bytes of data give 2Ch 01h 00h 00h.
    for (int i = 0; i < 4; ++i)
        r.push_back(char((data.size() >> (8 * i)) & 0xFF));
    return r + data + char(sum) + "}";
}

TEST(BootRecords, AreFoundAmongTheEmulatorsOwnOutput)
{
    // The explicit lengths 5 and 16 keep the zero bytes, at which a plain C string would end. The
    // file record starts with a 16-byte name field padded with zeros; what follows it is the
    // file's contents.
    std::string stream = "Next at t=0\n" + record('X', std::string("\0\0\x2A\0\0", 5)) + "(0) [0x7c24] out dx, al\n" +
                         record('F', std::string("A.BIN\0\0\0\0\0\0\0\0\0\0\0", 16) + "VPR{ inside") + record('Z', "");
    std::vector<Record> found = find_records(stream);
    ASSERT_EQ(found.size(), 3u);
    Report r = read_report(found);
    ASSERT_EQ(r.exits.size(), 1u);
    EXPECT_EQ(r.exits[0].status, 0x2A);
    EXPECT_EQ(r.files["A.BIN"], "VPR{ inside") << "a mark inside data is data";
    EXPECT_TRUE(r.complete);
}

TEST(BootRecords, ABrokenRecordIsPassedOver)
{
    std::string bad_sum = record('E', "lost");
    // The last byte is the closing brace, so the one before it is the checksum; flipping one bit
    // there makes it disagree with intact data.
    bad_sum[bad_sum.size() - 2] ^= 1;
    // Nine bytes of framing leave 91 of the 4000 announced data bytes. The end record then lies
    // where the missing data would be, and the reader must still find it.
    std::string cut = record('P', std::string(SCREEN_BYTES, 'x')).substr(0, 100);
    std::vector<Record> found = find_records(bad_sum + cut + record('Z', ""));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, 'Z');
}

TEST(BootDisk, TheJobFollowsTheMonitorAndCarriesItsFilesAndCommands)
{
    Job job;
    // Mode and row differ from the Job defaults (3 and 0), so a header that ignored the job's
    // values would not pass.
    job.mode = 7;
    job.row = 24;
    job.files["A.COM"] = "\xC3";
    job.commands.push_back({"A.COM", " /?"});
    ASSERT_EQ(job_problem(job), "");
    std::string image = disk_image(std::string(512, 'b'), std::string(100, 'm'), job);
    // The job starts at a fixed sector, after the boot sector and the whole area reserved for the
    // monitor, although the monitor here is only 100 bytes long.
    size_t job_at = size_t(SECTOR_BYTES) * (1 + MONITOR_SECTORS);
    EXPECT_EQ(image.substr(job_at, 6), "VPJOB1");
    EXPECT_EQ(image[job_at + 12], 7);
    EXPECT_EQ(image[job_at + 13], 24);
    EXPECT_EQ(image.substr(job_at + 0x20, 6), std::string("A.COM\0", 6));
    // The leading count, 3, covers the blank and "/?" but not the carriage return that ends the
    // tail.
    EXPECT_EQ(image.substr(job_at + 0x30, 5), "\x03 /?\r") << "the PSP's command tail";
    EXPECT_EQ(image.substr(job_at + JOB_HEADER_BYTES, 1), "\xC3");
}

TEST(BootDisk, TheCommandsWhoseOutputGoesToTheFileAreMarked)
{
    Job job;
    job.files["A.COM"] = "\xC3";
    for (bool to_file : {true, false, false, true})
        job.commands.push_back({"A.COM", "", to_file});
    std::string image = disk_image(std::string(512, 'b'), std::string(100, 'm'), job);
    // Bit n stands for command n: commands 0 and 3 give 01h + 08h = 09h.
    EXPECT_EQ(image[size_t(SECTOR_BYTES) * (1 + MONITOR_SECTORS) + 15], 0x09);
    job.redirect_stdout = true;
    image = disk_image(std::string(512, 'b'), std::string(100, 'm'), job);
    // The job-wide switch sets the bits of the four commands there are, 0 to 3, and leaves the
    // higher ones clear.
    EXPECT_EQ(image[size_t(SECTOR_BYTES) * (1 + MONITOR_SECTORS) + 15], 0x0F) << "every command's";
}

TEST(BootDisk, JobsTheMonitorCannotRunAreRefused)
{
    Job none;
    EXPECT_NE(job_problem(none), "");
    Job missing;
    missing.commands.push_back({"NOWHERE.COM", ""});
    EXPECT_NE(job_problem(missing), "");
    Job graphics;
    // The file and the command are in order here, so only the mode can be the reason for the
    // refusal.
    graphics.mode = 0x12;
    graphics.files["A.COM"] = "\xC3";
    graphics.commands.push_back({"A.COM", ""});
    EXPECT_NE(job_problem(graphics), "");
}

// Adds up the bytes from `from` up to but not including `to`, modulo 256; a part whose checksum
// holds gives 0.
uint8_t sum(const std::string& bytes, size_t from, size_t to)
{
    uint8_t s = 0;
    for (size_t i = from; i < to; ++i)
        s = uint8_t(s + uint8_t(bytes[i]));
    return s;
}

TEST(PatchedRom, CarriesTheMarkAndBothChecksumsHold)
{
    // 38400 bytes are 75 x 512, the 4Bh put in the size byte below. The patch lowers that to 30h,
    // or 24576 bytes, which leaves a tail of 13824 bytes that needs a fix byte of its own.
    std::string rom(38400, '\0');
    rom[0] = char(0x55);
    rom[1] = char(0xAA);
    rom[2] = char(0x4B);
    for (size_t i = 3; i < rom.size(); ++i)
        rom[i] = char(i * 7);
    std::string p = patched_rom(rom, RomPatch{0x30, "Tseng Lab", 0x76});
    EXPECT_EQ(uint8_t(p[2]), 0x30);
    EXPECT_EQ(p.substr(0x76, 9), "Tseng Lab");
    EXPECT_EQ(sum(p, 0, 0x30 * 512), 0) << "what the BIOS sums";
    EXPECT_EQ(sum(p, 0, p.size()), 0) << "what Bochs sums";
}

// How the monitor ends a program, and what it reports instead of passing
// over, on one machine of each emulator.
struct Ending {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string code; // a .COM
    bool resident;
    int status;       // -1: a fault is reported instead
    // Only the beginning of the message is compared, so the text may stop before details that
    // could vary.
    const char* fault;
};

// GoogleTest finds this through the argument's namespace and prints the name in place of the
// object's raw bytes.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

// Machine code with its zero bytes.
template <size_t N>
std::string code(const char (&bytes)[N])
{
    // N counts the zero that ends the literal, so it is dropped; zeros inside the code stay.
    return std::string(bytes, N - 1);
}

// A .COM starts at offset 0100h. The invalid opcode is therefore reported at 0100h itself, and the
// divide error at 0102h, behind the two-byte instruction before it.
const Ending ENDINGS[] = {
    {"ret", code("\xC3"), false, 0, ""},
    {"exit_2Ah", code("\xB8\x2A\x4C\xCD\x21"), false, 0x2A, ""},
    {"keep_resident", code("\xBA\x20\x00\xB8\x05\x31\xCD\x21"), true, 5, ""},
    {"unknown_function", code("\xB4\x30\xCD\x21\xC3"), false, -1, "int 21h AX=3000h BX=0000h, a function the monitor"},
    {"invalid_opcode", code("\x0F\x0B"), false, -1, "processor fault: int 06h at 1800:0100"},
    {"divide_error", code("\x31\xC0\xF6\xF0"), false, -1, "processor fault: int 00h at 1800:0102"},
};

class MonitorEnding : public ::testing::TestWithParam<std::tuple<const char*, Ending>> {};

TEST_P(MonitorEnding, IsReportedAsItHappened)
{
    const auto& [machine, e] = GetParam();
    Job job;
    job.files["TEST.COM"] = e.code;
    // Runs second and ends with status 7, which shows that the monitor went on to the next command
    // after TEST.COM ended or stayed resident.
    job.files["AFTER.COM"] = "\xB8\x07\x4C\xCD\x21";
    job.commands.push_back({"TEST.COM", ""});
    job.commands.push_back({"AFTER.COM", ""});
    Report r;
    std::string problem;
    ASSERT_TRUE(run(machine_named(machine), job, r, problem)) << problem;
    if (e.status < 0) {
        ASSERT_EQ(r.faults.size(), 1u);
        EXPECT_EQ(r.faults[0].substr(0, std::string(e.fault).size()), e.fault) << r.faults[0];
        // No exit for AFTER.COM either: a fault stops the remaining commands as well.
        EXPECT_TRUE(r.exits.empty()) << "the run ends at the fault";
        EXPECT_EQ(r.page.size(), size_t(PAGE_BYTES)) << "the screen is still reported";
        return;
    }
    // The message is evaluated only when the check fails, so faults[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    ASSERT_EQ(r.exits.size(), 2u);
    EXPECT_EQ(r.exits[0].resident, e.resident);
    EXPECT_EQ(r.exits[0].status, e.status);
    EXPECT_EQ(r.exits[0].paragraphs, e.resident ? 0x20 : 0);
    EXPECT_EQ(r.exits[1].command, 1);
    EXPECT_EQ(r.exits[1].status, 7);
}

// A .COM that writes `text` (two characters) to handle 1 and returns.
std::string writer(const char* text)
{
    // The code is 14 bytes long, so the text behind it is loaded at 0100h + 0Eh = 010Eh, the
    // address held in the code. Changing the code's length means changing that address, and a text
    // of another length needs another count.
    return code("\xB4\x40\xBB\x01\x00\xB9\x02\x00\xBA\x0E\x01\xCD\x21\xC3") + text;
}

class MonitorOutput : public ::testing::TestWithParam<const char*> {};

// As "A > FILE" then "B" then "C >> FILE" at a DOS prompt.
TEST_P(MonitorOutput, GoesToTheFileForTheCommandsThatSendItThere)
{
    Job job;
    job.files["AB.COM"] = writer("AB");
    job.files["CD.COM"] = writer("CD");
    job.files["EF.COM"] = writer("EF");
    job.commands.push_back({"AB.COM", "", true});
    job.commands.push_back({"CD.COM", "", false});
    job.commands.push_back({"EF.COM", "", true});
    Report r;
    std::string problem;
    ASSERT_TRUE(run(machine_named(GetParam()), job, r, problem)) << problem;
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    // The third command appends to what the first one wrote, and the second command's "CD" is
    // absent.
    EXPECT_EQ(r.files["@STDOUT"], "ABEF");
    ASSERT_EQ(r.page.size(), size_t(PAGE_BYTES));
    // The page holds a character and an attribute for each cell, so offsets 0, 2 and 4 are the
    // first three characters. Only "CD" reached the screen, which also leaves the cursor in column
    // 2.
    EXPECT_EQ(std::string() + r.page[0] + r.page[2] + r.page[4], "CD ");
    EXPECT_EQ(r.cursor_col, 2);
}

INSTANTIATE_TEST_SUITE_P(Emulators, MonitorOutput, ::testing::Values("qemu_std", "bochs_vga"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

INSTANTIATE_TEST_SUITE_P(Emulators, MonitorEnding,
                         ::testing::Combine(::testing::Values("qemu_std", "bochs_vga"), ::testing::ValuesIn(ENDINGS)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Ending>>& p) {
                             // Joins machine and ending, as in "qemu_std_ret", so that the names
                             // stay unique across the combinations.
                             return std::string(std::get<0>(p.param)) + "_" + std::get<1>(p.param).name;
                         });

struct Expected {
    const char* machine;
    int status;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.machine; }

class ChipCodes : public ::testing::TestWithParam<Expected> {};

// Uses run() and not boot(), so no MACHINFO comes first and VIDPROBE's exit is entry 0.
TEST_P(ChipCodes, VidprobeSilentGivesTheMachinesCode)
{
    Job job;
    job.files["VIDPROBE.COM"] = built_file("VIDPROBE.COM");
    job.commands.push_back({"VIDPROBE.COM", " nomsg"});
    Report r;
    std::string problem;
    ASSERT_TRUE(run(machine_named(GetParam().machine), job, r, problem)) << problem;
    ASSERT_EQ(r.exits.size(), 1u);
    EXPECT_FALSE(r.exits[0].resident);
    EXPECT_EQ(r.exits[0].status, GetParam().status);
}

// The three patched machines have the same emulator, display and base ROM as bochs_vga, so their
// codes 4, 5 and 6 in place of 2 come from the patched ROM.
INSTANTIATE_TEST_SUITE_P(Machines, ChipCodes,
                         ::testing::Values(Expected{"qemu_std", 2}, Expected{"qemu_cirrus", 2},
                                           Expected{"bochs_vga", 2}, Expected{"bochs_cirrus", 2},
                                           Expected{"bochs_et4000", 4}, Expected{"bochs_et3000", 5},
                                           Expected{"bochs_s3", 6}),
                         [](const ::testing::TestParamInfo<Expected>& p) { return std::string(p.param.machine); });

} // namespace
