// The host tool scrplay on the bad-input table of tests/scrplay_cases.h.
#include "scrplay_cases.h"

#include "player/routines.h"

#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ScrplayCase;
using testing_support::file_contents;

class ScrplayTool : public ::testing::TestWithParam<ScrplayCase> {};

TEST_P(ScrplayTool, GivesTheStatusAndOneLineOnStderr)
{
    const ScrplayCase& c = GetParam();
    fs::path folder = fs::temp_directory_path() / ("vidprobe-scrplay-" + std::to_string(getpid())) / c.name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    testing_support::set_up_folder(c, folder);

    std::string command = "cd '" + folder.string() + "' && ";
    if (size_t room = testing_support::file_room(c); room != 0) // a full disk for scrplay alone
        command += "trap '' XFSZ && prlimit --fsize=" + std::to_string(room) + " ";
    command += "'" SCRPLAY_TOOL "' --color=never";
    for (const std::string& arg : c.host_args.empty() ? c.args : c.host_args)
        command += " '" + arg + "'";
    int status = std::system((command + " >out.txt 2>err.txt </dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string& error = c.host_error.empty() ? c.error : c.host_error;
    EXPECT_EQ(file_contents(folder / "err.txt"), error.empty() ? "" : error + "\n");
    testing_support::expect_files(c, folder);
    if (!HasFailure())
        fs::remove_all(folder.parent_path());
}

INSTANTIATE_TEST_SUITE_P(BadInput, ScrplayTool, ::testing::ValuesIn(testing_support::scrplay_cases()),
                         testing_support::case_name<ScrplayCase>);

// A dump onto the file the tool's own standard output goes to is refused,
// as SCRPLAY refuses one onto its standard output on DOS.
TEST(ScrplayOutput, ADumpNeverReplacesTheToolsStandardOutput)
{
    fs::path folder = fs::temp_directory_path() / ("vidprobe-scrplay-out-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "S.SCR") << "dump d\n";
    std::string command = "cd '" + folder.string() + "' && '" SCRPLAY_TOOL "' --color=never S.SCR >D.BIN 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 73);
    EXPECT_EQ(file_contents(folder / "err.txt"), "scrplay: line 1: dump: D.BIN is this program's standard output\n");
    EXPECT_EQ(file_contents(folder / "D.BIN"), "");
    fs::remove_all(folder);
}

// A host file that reads as zero bytes for ever is a file, not a device:
// its first line ends at the first NUL byte.
TEST(ScrplayEndlessFile, EndsAtItsFirstLine)
{
    int status = std::system("'" SCRPLAY_TOOL "' --color=never /dev/zero >/dev/null 2>/dev/null </dev/null");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 65);
}

// A script that calls every routine of the table once, each argument of
// its kind, plays to its end; the routines that give a value write it.
TEST(ScrplayList, EveryRoutinePlaysWithArgumentsOfItsKinds)
{
    fs::path folder = fs::temp_directory_path() / ("vidprobe-scrplay-all-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::map<ArgKind, std::string> sample = {
        {ARG_NUMBER, "1"}, {ARG_TEXT, "\"ab\""}, {ARG_REGION, "buf0"}, {ARG_WORD, "all"}};
    std::string script;
    for (int i = 0; i < ROUTINE_COUNT; ++i) {
        script += ROUTINES[i].name;
        std::istringstream names(ROUTINES[i].args);
        for (std::string name; names >> name;)
            script += " " + sample.at(routine_arg_kind(name.c_str()));
        script += "\n";
    }
    std::ofstream(folder / "ALL.SCR") << script;
    std::string command = "cd '" + folder.string() + "' && '" SCRPLAY_TOOL "' --color=never ALL.SCR >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << file_contents(folder / "err.txt");
    EXPECT_TRUE(fs::exists(folder / "ALL.BIN"));
    std::string out = "\n" + file_contents(folder / "out.txt");
    for (const char* name : {"vid_get_palette", "scr_shadow_buffer", "scr_set_attr_probe", "scr_cell_class"})
        EXPECT_NE(out.find(std::string("\n") + name + " -> "), std::string::npos) << name;
    if (!HasFailure())
        fs::remove_all(folder);
}

// The script language's references, the README's and the DOS user's
// (docs/scrplay.txt, SCRPLAY.TXT in the release), are what scrplay --list
// prints from the player's table, so that none can drift apart.
std::string printed_list()
{
    std::FILE* list = popen("'" SCRPLAY_TOOL "' --list", "r");
    std::string printed;
    if (list == nullptr)
        return printed;
    char chunk[512];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, list)) > 0;)
        printed.append(chunk, n);
    EXPECT_EQ(pclose(list), 0);
    return printed;
}

TEST(ScrplayList, IsTheReadmesScriptLanguage)
{
    std::string readme = file_contents(fs::path(VIDPROBE_SOURCE_DIR) / "README.md");
    const std::string opening = "```scrplay-list\n";
    size_t start = readme.find(opening);
    ASSERT_NE(start, std::string::npos) << "README.md has no " << opening;
    start += opening.size();
    size_t end = readme.find("```", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(start, end - start), printed_list());
}

// There the list is the indented lines that follow its heading's paragraph.
TEST(ScrplayList, IsTheDosReferencesScriptLanguage)
{
    std::istringstream manual(file_contents(fs::path(VIDPROBE_SOURCE_DIR) / "docs/scrplay.txt"));
    std::string line, listed;
    while (std::getline(manual, line) && line != "The routines") {
    }
    ASSERT_TRUE(manual) << "docs/scrplay.txt has no heading \"The routines\"";
    while (std::getline(manual, line) && line.rfind("  ", 0) != 0) {
    }
    for (; manual && line.rfind("  ", 0) == 0; std::getline(manual, line))
        listed += line.substr(2) + "\n";
    EXPECT_EQ(listed, printed_list());
}

} // namespace
