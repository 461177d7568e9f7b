/*
 * Checks what DOS programs leave on a FAT floppy when the disk is full or holds files they must
 * not harm. Each scenario builds an image with mtools in the session's folder, lists batch lines
 * that mount it as A:, and after the DOSBox run compares exit statuses, messages and the image's
 * contents. Set-up and check share the same row tables and the same seeded bytes, so an untouched
 * file can be compared byte for byte. Statuses and messages go to C:, where a full A: cannot spoil
 * them.
 */
#include "tests/support/fat_disk.h"

#include "capture/capture_format.h"
#include "runtime/sysexits.h"
#include "tests/support/scrplay_cases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace fat_disk {

namespace {

namespace fs = std::filesystem;

const char IMAGE[] = "DISK.IMG";
using testing_support::DUMP_BYTES;
constexpr size_t SCREEN_DUMP_BYTES = 4004; // SCRDUMP's: the screen and the cursor

bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string random_bytes(size_t n, unsigned seed)
{
    // The standard fixes mt19937's sequence, so a seed gives the same bytes in the set-up and in
    // every later run.
    std::mt19937 random(seed);
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
        bytes.push_back(char(random() & 0xFF));
    return bytes;
}

// The temporary stream closes at the end of the statement, so the file is complete before mcopy
// reads it.
void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file of the image, as it is made or as it must be afterwards.
struct ImageFile {
    // BYTES is compared whole. The other two kinds are checked by size, and a CAPTURE also by its
    // first eight bytes.
    enum Kind { BYTES, CAPTURE, DUMP } kind;
    std::string name;
    std::string bytes; // BYTES
    bool read_only = false;
};

ImageFile file(const std::string& name, const std::string& bytes, bool read_only = false)
{
    return {ImageFile::BYTES, name, bytes, read_only};
}

// The free bytes mdir reports for the image.
long free_bytes(const fs::path& image)
{
    // mdir groups digits with spaces: "12 288 bytes free" passes sed as "12 288" and tr as 12288.
    // Without such a line nothing is printed and the result is -1.
    std::string command = "mdir -i '" + image.string() + "' :: | sed -n 's/ *\\([0-9 ]*\\) bytes free/\\1/p' | tr -d ' '";
    return dosbox::command_number(command, 10);
}

// A 360 KiB floppy image of the session's folder holding the files, then
// a filler that leaves `room` bytes free (-1: none); `cluster_sectors`
// sectors a cluster (0: mkfs.fat's choice).
void make_image(const dosbox::Session& s, const std::vector<ImageFile>& files, long room, int cluster_sectors = 0)
{
    fs::path image = s.folder / IMAGE;
    std::string cluster = cluster_sectors > 0 ? " -s " + std::to_string(cluster_sectors) : "";
    // A failed ASSERT leaves this function only and the calling set-up goes on; run looks for
    // fatal failures before it starts DOSBox. The 360 counts blocks of 1024 bytes.
    ASSERT_TRUE(shell("/usr/sbin/mkfs.fat" + cluster + " -C '" + image.string() + "' 360"));
    fs::path scratch = s.folder / "IN.BIN";
    for (const ImageFile& f : files) {
        write_file(scratch, f.bytes);
        std::string to = "'::" + f.name + "'";
        ASSERT_TRUE(shell("mcopy -i '" + image.string() + "' '" + scratch.string() + "' " + to));
        if (f.read_only) {
            ASSERT_TRUE(shell("mattrib -i '" + image.string() + "' +r " + to));
        }
    }
    fs::remove(scratch);
    if (room < 0)
        return;
    // Files take whole clusters, so `room` must be a multiple of the cluster size. With 512-byte
    // clusters a room of 600 would really leave 512, and the last check here would fail.
    long filler = free_bytes(image) - room;
    ASSERT_GT(filler, 0);
    write_file(s.folder / "FILLER", std::string(size_t(filler), 'F'));
    // The cd affects only the shell that system starts. FILLER stays in the session's folder
    // because the full-disk check compares the image's copy with it.
    ASSERT_TRUE(shell("cd '" + s.folder.string() + "' && mcopy -i DISK.IMG FILLER ::"));
    EXPECT_EQ(free_bytes(image), room);
}

// The image's files: each name with the attribute letters mattrib shows,
// but the archive bit, which DOSBox's FAT driver leaves off the files it
// creates and DOS sets.
std::map<std::string, std::string> image_attributes(const fs::path& image)
{
    std::map<std::string, std::string> files;
    std::FILE* out = popen(("mattrib -i '" + image.string() + "' '::*' 2>/dev/null").c_str(), "r");
    if (out == nullptr)
        return files;
    char text[256];
    while (std::fgets(text, sizeof text, out) != nullptr) {
        std::string line(text);
        size_t at = line.find("::/");
        if (at == std::string::npos)
            continue;
        std::string letters;
        for (char c : line.substr(0, at))
            if (c != ' ' && c != 'A')
                letters.push_back(c);
        // The name runs from after "::/" to the last character before the line end. With
        // "::/D.BIN" at 6 the N is at 13, and 13 - 6 - 2 gives the 5 characters of D.BIN.
        files[line.substr(at + 3, line.find_last_not_of("\r\n") - at - 2)] = letters;
    }
    pclose(out);
    return files;
}

// A file of the image, copied out ("" when it is not there).
std::string image_file(const fs::path& image, const std::string& name, const fs::path& scratch)
{
    // If the copy fails, the bytes of the file fetched before must not be taken for this one's.
    fs::remove(scratch);
    if (!shell("mcopy -n -i '" + image.string() + "' '::" + name + "' '" + scratch.string() + "'"))
        return "";
    return dosbox::read_file(scratch);
}

// The image holds these files and no other, each as it must be.
void expect_image(const dosbox::Session& s, const std::vector<ImageFile>& files)
{
    fs::path image = s.folder / IMAGE;
    std::map<std::string, std::string> found = image_attributes(image);
    std::set<std::string> names, wanted;
    for (const auto& [name, letters] : found)
        names.insert(name);
    for (const ImageFile& f : files)
        wanted.insert(f.name);
    // Comparing whole sets also catches a file too many, such as a temporary file left behind.
    EXPECT_EQ(names, wanted) << "the image's files";
    fs::path scratch = s.folder / "OUT.BIN";
    for (const ImageFile& f : files) {
        SCOPED_TRACE(f.name);
        // For a missing file the lookup adds an empty entry, which reads as no attributes; the
        // comparison of names has already reported it.
        EXPECT_EQ(found[f.name], f.read_only ? "R" : "") << "its attributes";
        std::string bytes = image_file(image, f.name, scratch);
        if (f.kind == ImageFile::BYTES) {
            // EXPECT_TRUE keeps thousands of random bytes out of the failure message.
            EXPECT_TRUE(bytes == f.bytes) << "changed: " << bytes.size() << " bytes, not " << f.bytes.size();
        } else {
            EXPECT_EQ(bytes.size(), f.kind == ImageFile::CAPTURE ? CAPTURE_FILE_BYTES : DUMP_BYTES);
            if (f.kind == ImageFile::CAPTURE) {
                EXPECT_EQ(bytes.substr(0, 8), "VPCAPT\r\n");
            }
        }
    }
}

// One program run from A:, where a dump goes: its exit status and its
// standard error on C:.
struct Row {
    std::string command; // the program on C: and its arguments
    int status;
    std::string error; // the line on standard error, without its line end
};

void set_rows(dosbox::Session& s, const std::vector<Row>& rows)
{
    for (const char* program : {"VPCAPT.COM", "SCRPLAY.COM", "ERRTO.COM"})
        dosbox::copy_program(s, program);
    write_file(s.folder / "S.SCR", "scr_clear_screen\r\ndump d\r\n");
    // With A: as the current drive, bare names such as OLD.CAP and the script's dump land on the
    // image.
    s.lines = {"IMGMOUNT A C:\\DISK.IMG -t floppy", "A:"};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row 0 of the full disk becomes "C:ERRTO C:\E1.TXT C:\VPCAPT.COM OLD.CAP", and its status
        // goes to L1.TXT. Programs need their C: path because A: is current.
        s.lines.push_back("C:ERRTO C:\\" + dosbox::numbered("E", i, ".TXT") + " C:\\" + rows[i].command);
        s.lines.push_back(dosbox::save_errorlevel("C:\\" + dosbox::numbered("L", i, ".TXT")));
    }
    s.lines.push_back("C:");
}

void expect_rows(const dosbox::Session& s, const std::vector<Row>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].command);
        // A row that left no status file reads as -1, which no row expects.
        EXPECT_EQ(dosbox::read_number(s.folder / dosbox::numbered("L", i, ".TXT")), rows[i].status);
        std::string error = rows[i].error.empty() ? "" : rows[i].error + "\r\n";
        EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("E", i, ".TXT")), error);
    }
}

// Each file has its own seed, so contents that ended up under the wrong name would show.
const std::string OLD_CAPTURE = random_bytes(3000, 1), OLD_DUMP = random_bytes(3000, 2);
const std::string DOLLARS = random_bytes(100, 3), DOLLARS_0 = random_bytes(100, 4), OLD_PC = random_bytes(100, 5);

// Both programs aim at a file that already exists, and the check wants its old bytes back after
// the failure.
const std::vector<Row> FULL_DISK_ROWS = {
    {"VPCAPT.COM OLD.CAP", EXIT_IO_ERROR, "VPCAPT: cannot write OLD.CAP: insufficient disk space"},
    {"SCRPLAY.COM C:\\S.SCR", EXIT_CANT_CREATE, "SCRPLAY: line 2: dump: cannot write D.BIN: insufficient disk space"},
};

// DOS cuts an extension to three characters, so PC.$$$X names the existing PC.$$$, which must
// become a capture. KEEP.CAP is new, and KEEP.$$$ and KEEP.$$0 beside it must keep their bytes.
const std::vector<Row> USERS_FILES_ROWS = {
    {"VPCAPT.COM RO.CAP", EXIT_CANT_CREATE, "VPCAPT: RO.CAP is read-only"},
    {"SCRPLAY.COM C:\\S.SCR", EXIT_CANT_CREATE, "SCRPLAY: line 2: dump: D.BIN is read-only"},
    {"VPCAPT.COM KEEP.CAP", 0, ""},
    {"VPCAPT.COM PC.$$$X", 0, ""},
};

void set_up_full_disk(dosbox::Session& s)
{
    make_image(s, {file("OLD.CAP", OLD_CAPTURE), file("D.BIN", OLD_DUMP)}, 6 * 1024);
    // Guards the scenario itself: if a dump fitted into the 6144 bytes left, the SCRPLAY row would
    // not meet a full disk.
    EXPECT_LT(free_bytes(s.folder / IMAGE), long(DUMP_BYTES)) << "room for a dump";
    set_rows(s, FULL_DISK_ROWS);
}

void expect_full_disk(const dosbox::Session& s)
{
    expect_rows(s, FULL_DISK_ROWS);
    expect_image(s, {file("OLD.CAP", OLD_CAPTURE), file("D.BIN", OLD_DUMP),
                     file("FILLER", dosbox::read_file(s.folder / "FILLER"))});
}

void set_up_users_files(dosbox::Session& s)
{
    // No filler here, so a refusal comes from the read-only attribute and not from lack of space.
    make_image(s,
               {file("RO.CAP", OLD_CAPTURE, true), file("D.BIN", OLD_DUMP, true), file("KEEP.$$$", DOLLARS),
                file("KEEP.$$0", DOLLARS_0), file("PC.$$$", OLD_PC)},
               -1);
    set_rows(s, USERS_FILES_ROWS);
}

void expect_users_files(const dosbox::Session& s)
{
    expect_rows(s, USERS_FILES_ROWS);
    expect_image(s, {file("RO.CAP", OLD_CAPTURE, true), file("D.BIN", OLD_DUMP, true), file("KEEP.$$$", DOLLARS),
                     file("KEEP.$$0", DOLLARS_0), {ImageFile::CAPTURE, "KEEP.CAP", ""},
                     {ImageFile::CAPTURE, "PC.$$$", ""}});
}

// One 512-byte cluster free, less than the help text and the result line.
void set_up_full_output(dosbox::Session& s)
{
    // One sector a cluster lets the free space come down to exactly 512 bytes.
    make_image(s, {}, 512, 1);
    for (const char* program : {"VIDPROBE.COM", "SCRDUMP.COM"})
        dosbox::copy_program(s, program);
    s.lines = {"IMGMOUNT A C:\\DISK.IMG -t floppy"};
    // The first run writes to the full disk, the second to C: as the reference: L1 and S1 are
    // later held against L2 and S2.
    const char* const outputs[] = {"A:\\OUT.TXT", "C:\\WHOLE.TXT"};
    for (size_t i = 0; i < 2; ++i) {
        // Both runs must start from the same screen, or their dumps could not be compared.
        s.lines.push_back("CLS");
        s.lines.push_back(std::string("VIDPROBE /? > ") + outputs[i]);
        // Saved before SCRDUMP runs, since that program sets an ERRORLEVEL of its own.
        s.lines.push_back(dosbox::save_errorlevel(dosbox::numbered("L", i, ".TXT")));
        s.lines.push_back("SCRDUMP " + dosbox::numbered("S", i, ".BIN"));
    }
}

void expect_full_output(const dosbox::Session& s)
{
    int status = dosbox::read_number(s.folder / "L2.TXT");
    // Two missing files would both read as -1 and compare equal; this rules that out, as the size
    // check does for the screens.
    EXPECT_GE(status, 0);
    EXPECT_EQ(dosbox::read_number(s.folder / "L1.TXT"), status) << "the exit status onto the full disk";
    std::string screen = dosbox::read_file(s.folder / "S2.BIN");
    EXPECT_EQ(screen.size(), SCREEN_DUMP_BYTES);
    EXPECT_TRUE(dosbox::read_file(s.folder / "S1.BIN") == screen) << "the screen onto the full disk";
    std::string whole = dosbox::read_file(s.folder / "WHOLE.TXT");
    std::string cut = image_file(s.folder / IMAGE, "OUT.TXT", s.folder / "OUT.BIN");
    // The text must be longer than the free cluster, or the disk would never have filled.
    EXPECT_GT(whole.size(), 512u);
    EXPECT_LE(cut.size(), 512u) << "the disk took more than it had";
    // What reached the disk must be a beginning of the whole text; its length is left open, down
    // to nothing.
    EXPECT_EQ(cut, whole.substr(0, cut.size()));
}

} // namespace

const Scenario FULL_DISK = {"FullDisk", set_up_full_disk, expect_full_disk};
const Scenario USERS_FILES = {"UsersFiles", set_up_users_files, expect_users_files};
const Scenario FULL_OUTPUT = {"FullOutput", set_up_full_output, expect_full_output};
// Holds copies of the three scenarios, so it stays below them.
const std::vector<Scenario> SCENARIOS = {FULL_DISK, USERS_FILES, FULL_OUTPUT};

// The caller gives the session its folder and machine; the set-up fills in the lines.
void run(dosbox::Session& s, const Scenario& scenario)
{
    scenario.set_up(s);
    if (::testing::Test::HasFatalFailure())
        return;
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;
    scenario.expect(s);
    // After a failure of any kind the folder stays, with the image and the emulator's log to look
    // into.
    if (!::testing::Test::HasFailure())
        dosbox::remove_folder(s.folder);
}

} // namespace fat_disk
