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
    EXPECT_EQ(file_contents(folder / "err.txt"), c.error.empty() ? "" : c.error + "\n");
    testing_support::expect_files(c, folder);
    if (!HasFailure())
        fs::remove_all(folder.parent_path());
}

INSTANTIATE_TEST_SUITE_P(BadInput, ScrplayTool, ::testing::ValuesIn(testing_support::scrplay_cases()),
                         testing_support::case_name<ScrplayCase>);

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

// The README's reference of the script language is what scrplay --list
// prints from the player's table, so the two cannot drift apart.
TEST(ScrplayList, IsTheReadmesScriptLanguage)
{
    std::string readme = file_contents(fs::path(VIDPROBE_SOURCE_DIR) / "README.md");
    const std::string opening = "```scrplay-list\n";
    size_t start = readme.find(opening);
    ASSERT_NE(start, std::string::npos) << "README.md has no " << opening;
    start += opening.size();
    size_t end = readme.find("```", start);
    ASSERT_NE(end, std::string::npos);

    std::FILE* list = popen("'" SCRPLAY_TOOL "' --list", "r");
    ASSERT_NE(list, nullptr);
    std::string printed;
    char chunk[512];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, list)) > 0;)
        printed.append(chunk, n);
    EXPECT_EQ(pclose(list), 0);
    EXPECT_EQ(readme.substr(start, end - start), printed);
}

} // namespace
