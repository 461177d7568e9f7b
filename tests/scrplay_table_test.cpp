// SCRPLAY on the simulated PC on the table of
// tests/support/scrplay_cases.h, and the host tool scrplay's script
// language.
#include "tests/support/scrplay_cases.h"

#include "player/player.h"
#include "player/routines.h"
#include "runtime/sysexits.h"
#include "tests/support/sim_table_case.h"

#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testing_support::DosFolder;
using testing_support::ScrplayCase;
using testing_support::read_file;

class ScrplayTable : public ::testing::TestWithParam<ScrplayCase> {};

TEST_P(ScrplayTable, GivesTheStatusAndTheLines)
{
    const ScrplayCase& c = GetParam();
    testing_support::expect_table_case_on_sim(c, scrplay_program, c.output);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ScrplayTable, ::testing::ValuesIn(testing_support::scrplay_cases()),
                         testing_support::case_name<ScrplayCase>);

// A dump onto the file the tool's own standard output goes to is refused,
// as SCRPLAY refuses one onto its standard output on DOS.
TEST(ScrplayOutput, ADumpNeverReplacesTheToolsStandardOutput)
{
    DosFolder dos_folder("scrplay-out");
    const fs::path& folder = dos_folder.path();
    std::ofstream(folder / "S.SCR") << "dump d\n";
    std::string command = "cd '" + folder.string() + "' && '" SCRPLAY_TOOL "' --color=never S.SCR >D.BIN 2>err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_CANT_CREATE);
    EXPECT_EQ(read_file(folder / "err.txt"), "scrplay: line 1: dump: D.BIN is this program's standard output\n");
    EXPECT_EQ(read_file(folder / "D.BIN"), "");
}

// A host file that reads as zero bytes for ever is a file, not a device:
// its first line ends at the first NUL byte.
TEST(ScrplayEndlessFile, EndsAtItsFirstLine)
{
    int status = std::system("'" SCRPLAY_TOOL "' --color=never /dev/zero >/dev/null 2>/dev/null </dev/null");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_DATA_ERROR);
}

// A script that calls every routine of the table once, each argument of
// its kind, plays to its end; the routines that give a value write it.
TEST(ScrplayList, EveryRoutinePlaysWithArgumentsOfItsKinds)
{
    DosFolder dos_folder("scrplay-all", true);
    const fs::path& folder = dos_folder.path();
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
    EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(folder / "err.txt");
    EXPECT_TRUE(fs::exists(folder / "ALL.BIN"));
    std::string out = "\n" + read_file(folder / "out.txt");
    for (const char* name : {"vid_get_palette", "scr_shadow_buffer", "scr_set_attr_probe", "scr_cell_class"})
        EXPECT_NE(out.find(std::string("\n") + name + " -> "), std::string::npos) << name;
}

// The script language's references, the developers' guide's
// (docs/DEVELOPING.md) and the DOS user's (docs/scrplay.txt, SCRPLAY.TXT in
// the release), are what scrplay --list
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

TEST(ScrplayList, IsTheDevelopersGuidesScriptLanguage)
{
    std::string guide = read_file(fs::path(VIDPROBE_SOURCE_DIR) / "docs/DEVELOPING.md");
    const std::string opening = "```scrplay-list\n";
    size_t start = guide.find(opening);
    ASSERT_NE(start, std::string::npos) << "docs/DEVELOPING.md has no " << opening;
    start += opening.size();
    size_t end = guide.find("```", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(guide.substr(start, end - start), printed_list());
}

// There each routine's line (two blanks in) is followed by one line that
// says what it does (six blanks in), so that the text stands without the
// headers.
TEST(ScrplayList, IsTheDosReferencesScriptLanguage)
{
    std::istringstream manual(read_file(fs::path(VIDPROBE_SOURCE_DIR) / "docs/scrplay.txt"));
    std::string line, listed;
    while (std::getline(manual, line) && line != "The routines") {
    }
    ASSERT_TRUE(manual) << "docs/scrplay.txt has no heading \"The routines\"";
    while (std::getline(manual, line) && line.rfind("  ", 0) != 0) {
    }
    for (; manual && line.rfind("  ", 0) == 0; std::getline(manual, line)) {
        listed += line.substr(2) + "\n";
        std::string what;
        std::getline(manual, what);
        EXPECT_TRUE(what.rfind("      ", 0) == 0 && what.size() > 6 && what[6] != ' ')
            << line.substr(2) << ": no line of its own that says what it does, but \"" << what << "\"";
    }
    EXPECT_EQ(listed, printed_list());
}

// The parameters' names of every routine that screen/vid.h and
// screen/scr.h declare, a line each: "type name(type a, type b);".
std::map<std::string, std::string> declared_parameters()
{
    std::map<std::string, std::string> declared;
    static const std::regex declaration(R"(\n(?:\w+ )+((?:vid|scr)_\w+)\(([^)]*)\);)");
    static const std::regex parameter(R"((\w+)\s*(?:,|$))");
    for (const char* header : {"screen/vid.h", "screen/scr.h"}) {
        std::string text = read_file(fs::path(VIDPROBE_SOURCE_DIR) / header);
        for (std::sregex_iterator d(text.begin(), text.end(), declaration), end; d != end; ++d) {
            std::string params = (*d)[2], names;
            for (std::sregex_iterator p(params.begin(), params.end(), parameter); p != end; ++p)
                names += (names.empty() ? "" : " ") + (*p)[1].str();
            declared[(*d)[1]] = names;
        }
    }
    return declared;
}

// Each routine of the script language is the library's, its arguments the
// header's parameters in their order ("buffer" the header's SavedRegion,
// named buffer or region there): what the references say of a routine
// holds for the routine the headers declare.
TEST(ScrplayList, NamesTheHeadersRoutinesAndParameters)
{
    std::map<std::string, std::string> declared = declared_parameters();
    ASSERT_FALSE(declared.empty());
    for (int i = 0; i < ROUTINE_COUNT; ++i) {
        const Routine& r = ROUTINES[i];
        if (std::string(r.name) == "dump")
            continue; // the player's own
        auto found = declared.find(r.name);
        ASSERT_NE(found, declared.end()) << r.name << " is in neither screen/vid.h nor screen/scr.h";
        std::string header = std::regex_replace(found->second, std::regex(R"(\bregion\b)"), "buffer");
        EXPECT_EQ(r.args, header) << r.name;
    }
}

} // namespace
