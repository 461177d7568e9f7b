// The library kit (make dos-sdk) used as its README says, with nothing but
// the kit: copied out of the build, its example built by the README's
// lines and run in DOSBox, static constructors run, objects of another
// calling convention refused at link time, and the project README's
// library example compiled with it.
#include "screen/geometry.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The first ```language block after the line `heading` of a Markdown text.
std::string fenced_block(const std::string& markdown, const std::string& heading, const std::string& language)
{
    size_t at = markdown.find("\n" + heading + "\n");
    if (at == std::string::npos)
        return "";
    size_t start = markdown.find("\n```" + language + "\n", at);
    if (start == std::string::npos)
        return "";
    start += language.size() + 5;
    size_t end = markdown.find("\n```\n", start);
    return end == std::string::npos ? "" : markdown.substr(start, end - start + 1);
}

void write_file(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test (a parameterised test's name holds a '/').
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = dosbox::fresh_folder("kit-" + name);
        kit = folder / "sdk";
        work = folder / "work";
        fs::copy(dosbox::dos_programs() / "sdk", kit, fs::copy_options::recursive);
        fs::create_directories(work);
    }

    void TearDown() override
    {
        if (!HasFailure())
            dosbox::remove_folder(folder);
    }

    // Runs a shell command in the work folder with SDK set to the kit;
    // gives its exit status, its output in `log`.
    int shell(const std::string& command, std::string& log)
    {
        write_file(work / "commands.sh", command);
        std::string line = "cd '" + work.string() + "' && SDK='" + kit.string() +
                           "' sh -e commands.sh >build.log 2>&1 </dev/null";
        int status = std::system(line.c_str());
        log = dosbox::read_file(work / "build.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs PROGRAM.COM of the work folder in DOSBox, in a fresh text mode;
    // its standard output and exit status, and the screen it leaves with
    // the cursor (SCRDUMP's dump, SCREEN.BIN).
    void run_in_dosbox(const std::string& program, std::string& output, int& status)
    {
        dosbox::Session s;
        s.machine = "vgaonly";
        s.folder = work;
        dosbox::copy_program(s, "SETMODE.COM");
        dosbox::copy_program(s, "SCRDUMP.COM");
        s.lines = {"SETMODE", program + " > OUT.TXT", dosbox::save_errorlevel("EL.TXT"), "SCRDUMP SCREEN.BIN"};
        std::string problem;
        ASSERT_TRUE(dosbox::run(s, problem)) << problem;
        output = dosbox::read_file(work / "OUT.TXT");
        status = dosbox::read_number(work / "EL.TXT");
    }

    fs::path folder, kit, work;
};

TEST_F(KitTest, ExampleBuildsByTheReadmeAloneAndRunsInDosbox)
{
    std::string lines = fenced_block(dosbox::read_file(kit / "README.md"), "## Building a program", "sh");
    ASSERT_NE(lines, "") << "no build lines in the kit's README";
    std::string log;
    ASSERT_EQ(shell(lines, log), 0) << lines << log;
    ASSERT_TRUE(fs::exists(work / "hello.com")) << log;
    std::string output;
    int status = -1;
    run_in_dosbox("HELLO", output, status);
    EXPECT_EQ(output, "HELLO done.\r\n");
    EXPECT_EQ(status, 0);

    std::string screen = dosbox::read_file(work / "SCREEN.BIN");
    ASSERT_EQ(screen.size(), size_t(SCREEN_BYTES + 4));
    std::string row6;
    for (int col = 23; col < 23 + 34; ++col)
        row6.push_back(screen[size_t(6 * ROW_BYTES + col * 2)]);
    EXPECT_EQ(row6, "Hello from the text-screen library");
    EXPECT_EQ(uint8_t(screen[5 * ROW_BYTES + 40]), 0xA2);
    EXPECT_EQ(uint8_t(screen[5 * ROW_BYTES + 42]), 0x7A);
    EXPECT_EQ(screen[SCREEN_BYTES], 11) << "cursor row";
}

TEST_F(KitTest, StaticConstructorsRunBeforeTheProgram)
{
    fs::copy_file(fs::path(VIDPROBE_SOURCE_DIR) / "tests/dos/ctors.cpp", work / "ctors.cpp");
    std::string log;
    ASSERT_EQ(shell("make -f \"$SDK/program.mk\" ctors.com\n", log), 0) << log;
    std::string output;
    int status = -1;
    run_in_dosbox("CTORS", output, status);
    EXPECT_EQ(output, "1 2 2\r\n") << "the two objects' order and the count when program_main starts";
    EXPECT_EQ(status, 2);
}

struct ConventionCase {
    const char* name;
    const char* flag; // left out of DOS_CXXFLAGS
    const char* message;
};

class KitConvention : public KitTest, public ::testing::WithParamInterface<ConventionCase> {};

TEST_P(KitConvention, AnObjectBuiltWithoutAFlagDoesNotLink)
{
    const ConventionCase& c = GetParam();
    fs::copy_file(kit / "example/hello.cpp", work / "hello.cpp");
    write_file(work / "Makefile", "include $(SDK)/program.mk\nDOS_CXXFLAGS := $(filter-out " + std::string(c.flag) +
                                      ",$(DOS_CXXFLAGS))\n");
    std::string log;
    EXPECT_NE(shell("make hello.com\n", log), 0);
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(work / "hello.com"));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, KitConvention,
    ::testing::Values(ConventionCase{"WithoutRegparm", "-mregparm=3", "an object was compiled without -mregparm=3"},
                      ConventionCase{"WithoutDosDefine", "-DVIDPROBE_DOS", "an object was compiled without -DVIDPROBE_DOS"}),
    [](const ::testing::TestParamInfo<ConventionCase>& p) { return std::string(p.param.name); });

TEST_F(KitTest, TheProjectReadmesLibraryExampleCompiles)
{
    std::string example =
        fenced_block(dosbox::read_file(fs::path(VIDPROBE_SOURCE_DIR) / "README.md"), "## The text-screen library", "cpp");
    ASSERT_NE(example, "") << "no library example in README.md";
    write_file(work / "example.cpp", example);
    std::string log;
    EXPECT_EQ(shell("make -f \"$SDK/program.mk\" example.o\n", log), 0) << example << log;
}

} // namespace
