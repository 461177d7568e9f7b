// The library kit (make dos-sdk) used as its README says, with nothing but
// the kit: copied out of the build, its example built by the README's
// lines and run in DOSBox, static constructors run, objects of another
// calling convention refused at link time, and the developers' guide's
// library example compiled with it.
#include "screen/geometry.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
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

    // Runs a shell command in the work folder with SDK set to the kit, in
    // the environment or (not exported) as the shell's own variable; gives
    // its exit status, its output in `log`.
    int shell(const std::string& command, std::string& log, bool export_sdk = true)
    {
        write_file(work / "commands.sh", export_sdk ? command : "SDK='" + kit.string() + "'\n" + command);
        std::string line = "cd '" + work.string() + "' && " +
                           (export_sdk ? "SDK='" + kit.string() + "'" : std::string("env -u SDK")) +
                           " sh -e commands.sh >build.log 2>&1 </dev/null";
        int status = std::system(line.c_str());
        log = dosbox::read_file(work / "build.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs PROGRAM.COM of the work folder in DOSBox, in a fresh text mode,
    // on `machine`, with the Chinese system's stand-in loaded if asked;
    // its standard output and exit status, and the screen it leaves with
    // the cursor (SCRDUMP's dump, SCREEN.BIN).
    void run_in_dosbox(const std::string& program, std::string& output, int& status,
                       const std::string& machine = "vgaonly", bool chinese = false)
    {
        dosbox::Session s;
        s.machine = machine;
        s.folder = work;
        dosbox::copy_program(s, "SETMODE.COM");
        dosbox::copy_program(s, "SCRDUMP.COM");
        dosbox::copy_program(s, "ZUNOSTUB.COM");
        s.lines = {"SETMODE", chinese ? "ZUNOSTUB 1" : "REM", program + " > OUT.TXT", dosbox::save_errorlevel("EL.TXT"),
                   "SCRDUMP SCREEN.BIN"};
        std::string problem;
        ASSERT_TRUE(dosbox::run(s, problem)) << problem;
        output = dosbox::read_file(work / "OUT.TXT");
        status = dosbox::read_number(work / "EL.TXT");
    }

    fs::path folder, kit, work;
};

// HELLO's frame as each PC shows it: the Chinese system's Big5 glyphs
// where it is loaded, the PC's own box characters elsewhere, on the text
// page the adapter shows.
struct HelloCase {
    const char* machine;
    bool chinese;
    std::string top_left, top, top_right, side; // the two cells at (5, 20), (5, 22), (5, 60) and (6, 20)
};

TEST_F(KitTest, ExampleBuildsByTheReadmeAloneAndLooksRightOnEveryPc)
{
    std::string lines = fenced_block(dosbox::read_file(kit / "README.md"), "## Building a program", "sh");
    ASSERT_NE(lines, "") << "no build lines in the kit's README";
    std::string log;
    ASSERT_EQ(shell(lines, log), 0) << lines << log;
    ASSERT_TRUE(fs::exists(work / "hello.com")) << log;
    EXPECT_EQ(shell("make -q -f \"$SDK/program.mk\" hello.com\n", log), 0) << "the second run builds nothing";

    const HelloCase cases[] = {
        {"vgaonly", false, "\xDA\xC4", "\xC4\xC4", "\xC4\xBF", "\xB3 "},
        {"vgaonly", true, "\xA2\x7A", "\xA2\x77", "\xA2\x7B", "\xA2\x78"},
        {"hercules", false, "\xDA\xC4", "\xC4\xC4", "\xC4\xBF", "\xB3 "},
    };
    for (const HelloCase& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + (c.chinese ? ", the Chinese system loaded" : ""));
        std::string output;
        int status = -1;
        run_in_dosbox("HELLO", output, status, c.machine, c.chinese);
        EXPECT_EQ(output, "HELLO done.\r\n");
        EXPECT_EQ(status, 0);

        std::string screen = dosbox::read_file(work / "SCREEN.BIN");
        ASSERT_EQ(screen.size(), size_t(SCREEN_BYTES + 4));
        auto chars = [&screen](int row, int col, int count) {
            std::string s;
            for (int i = 0; i < count; ++i)
                s.push_back(screen[size_t(row * ROW_BYTES + (col + i) * 2)]);
            return s;
        };
        EXPECT_EQ(chars(6, 23, 34), "Hello from the text-screen library");
        EXPECT_EQ(chars(5, 20, 2), c.top_left);
        EXPECT_EQ(chars(5, 22, 2), c.top);
        EXPECT_EQ(chars(5, 60, 2), c.top_right);
        EXPECT_EQ(chars(6, 20, 2), c.side) << "a single-byte side is one cell wide, the inside blank";
        EXPECT_EQ(screen[SCREEN_BYTES], 11) << "cursor row";
    }
}

// The README's run line, headless, prints what the README quotes.
TEST_F(KitTest, ExampleRunsHeadlessAsTheReadmeShows)
{
    std::string readme = dosbox::read_file(kit / "README.md");
    std::string build = fenced_block(readme, "## Building a program", "sh");
    std::string run = fenced_block(readme, "### Running a program", "sh");
    ASSERT_NE(run, "") << "no run line in the kit's README";
    // The plain block after the run line's.
    size_t after = readme.find("\n```\n", readme.find(run)) + 5;
    size_t start = readme.find("\n```\n", after);
    size_t end = readme.find("\n```\n", start + 5);
    ASSERT_NE(end, std::string::npos) << "no output after the run line";
    std::string quoted = readme.substr(start + 5, end - start - 4);
    std::string log;
    ASSERT_EQ(shell(build, log), 0) << log;
    EXPECT_EQ(shell(run, log), 0) << log;
    EXPECT_EQ(log, quoted);
}

// Every file the README's table names is in the kit, the licence the
// project's own.
TEST_F(KitTest, HoldsWhatItsReadmeLists)
{
    std::string readme = dosbox::read_file(kit / "README.md");
    size_t at = readme.find("The kit holds:");
    ASSERT_NE(at, std::string::npos);
    std::istringstream table(readme.substr(at, readme.find("\n\n", readme.find("\n|", at)) - at));
    const std::regex quoted("`([^`]+)`");
    int named = 0;
    for (std::string row; std::getline(table, row);) {
        if (row.rfind("| `", 0) != 0)
            continue;
        std::string first_cell = row.substr(0, row.find(" |", 2));
        for (std::sregex_iterator m(first_cell.begin(), first_cell.end(), quoted), end; m != end; ++m, ++named)
            EXPECT_TRUE(fs::exists(kit / (*m)[1].str())) << (*m)[1];
    }
    EXPECT_GE(named, 8) << "the table was read";
    EXPECT_EQ(dosbox::read_file(kit / "LICENSE"), dosbox::read_file(fs::path(VIDPROBE_SOURCE_DIR) / "LICENSE"));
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

TEST_F(KitTest, TheDevelopersGuidesLibraryExampleCompiles)
{
    std::string example =
        fenced_block(dosbox::read_file(fs::path(VIDPROBE_SOURCE_DIR) / "docs/DEVELOPING.md"), "## The text-screen library", "cpp");
    ASSERT_NE(example, "") << "no library example in docs/DEVELOPING.md";
    write_file(work / "example.cpp", example);
    std::string log;
    EXPECT_EQ(shell("make -f \"$SDK/program.mk\" example.o\n", log), 0) << example << log;
}

// A program of three files, as the kit's README lays it out: board.cpp
// includes nothing at all, and game.cpp a header of its own.
class KitProgramOfSeveralFiles : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        std::string readme = dosbox::read_file(kit / "README.md");
        makefile = fenced_block(readme, "### A program of several files", "make");
        build = fenced_block(readme, "### A program of several files", "sh");
        ASSERT_NE(makefile, "") << "no Makefile for several files in the kit's README";
        ASSERT_NE(build, "") << "no build line for several files in the kit's README";
        write_file(work / "Makefile", makefile);
        write_file(work / "game.cpp", "#include \"machine/program.h\"\n#include \"rules.h\"\n"
                                      "int add3(int a, int b, int c);\nint bonus();\n"
                                      "int program_main(int, char**) { return add3(1, 2, 4) + bonus() * BONUS; }\n");
        write_file(work / "rules.h", "constexpr int BONUS = 0;\n");
        write_file(work / "board.cpp", "int add3(int a, int b, int c) { return a + b + c; }\n");
        write_file(work / "score.cpp", "#include \"runtime/console.h\"\nint bonus() { return 1; }\n");
    }

    // The files of the work folder whose names end in `ending`.
    std::vector<std::string> files_ending(const std::string& ending)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(work)) {
            std::string name = entry.path().filename().string();
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                found.push_back(name);
        }
        return found;
    }

    std::string makefile, build;
};

TEST_F(KitProgramOfSeveralFiles, BuildsAsTheReadmeSaysAndFollowsItsHeaders)
{
    std::string log;
    ASSERT_EQ(shell(build, log, false), 0) << build << log;
    EXPECT_EQ(files_ending(".elf"), std::vector<std::string>{}) << "no .elf left beside the sources";
    std::string output;
    int status = -1;
    run_in_dosbox("GAME", output, status);
    EXPECT_EQ(status, 7) << "1 + 2 + 4, the arguments passed in registers";
    EXPECT_EQ(shell("make -q SDK=\"$SDK\" game.com\n", log, false), 0) << "the second run builds nothing";

    // A changed header rebuilds what includes it.
    write_file(work / "rules.h", "constexpr int BONUS = 2;\n");
    ASSERT_EQ(shell(build, log, false), 0) << log;
    run_in_dosbox("GAME", output, status);
    EXPECT_EQ(status, 9);

    ASSERT_EQ(shell("make SDK=\"$SDK\" clean\n", log, false), 0) << log;
    EXPECT_FALSE(fs::exists(work / "game.com"));
    EXPECT_EQ(files_ending(".o"), std::vector<std::string>{});
    EXPECT_EQ(files_ending(".d"), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(work / "board.cpp"));
}

struct ForeignObjectCase {
    const char* name;
    const char* makefile; // added to the README's
    const char* before;   // commands before the README's build line
    const char* message;
};

class KitForeignObject : public KitProgramOfSeveralFiles, public ::testing::WithParamInterface<ForeignObjectCase> {};

// board.o includes no header of the kit: whatever carries the convention
// must come from how it is built, or the program would link and add wrong.
TEST_P(KitForeignObject, AnObjectThatIncludesNothingBuiltWithoutTheFlagsDoesNotLink)
{
    const ForeignObjectCase& c = GetParam();
    write_file(work / "Makefile", makefile + c.makefile);
    std::string log;
    EXPECT_NE(shell(c.before + build, log, false), 0);
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(work / "game.com"));
}

INSTANTIATE_TEST_SUITE_P(
    Objects, KitForeignObject,
    ::testing::Values(
        ForeignObjectCase{"ThroughTheRuleWithoutRegparm", "board.o: DOS_CXXFLAGS := $(filter-out -mregparm=3,$(DOS_CXXFLAGS))\n",
                          "", "an object was compiled without -mregparm=3"},
        ForeignObjectCase{"CompiledByHand", "", "g++ -m16 -march=i386 -Os -ffreestanding -c board.cpp -o board.o\n",
                          "board.o: not compiled with the kit's flags"}),
    [](const ::testing::TestParamInfo<ForeignObjectCase>& p) { return std::string(p.param.name); });

} // namespace
