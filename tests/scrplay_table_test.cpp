// The host tool scrplay on the bad-input table of tests/scrplay_cases.h.
#include "scrplay_cases.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ScrplayCase;

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ScrplayTool : public ::testing::TestWithParam<ScrplayCase> {};

TEST_P(ScrplayTool, GivesTheStatusAndOneLineOnStderr)
{
    const ScrplayCase& c = GetParam();
    fs::path folder = fs::temp_directory_path() / ("vidprobe-scrplay-" + std::to_string(getpid())) / c.name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    testing_support::set_up_folder(c, folder);

    std::string command = "cd '" + folder.string() + "' && '" SCRPLAY_TOOL "' --color=never";
    for (const std::string& arg : c.host_args.empty() ? c.args : c.host_args)
        command += " '" + arg + "'";
    int status = std::system((command + " >out.txt 2>err.txt </dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(file_text(folder / "err.txt"), c.error.empty() ? "" : c.error + "\n");
    if (!c.kept.empty()) {
        EXPECT_EQ(file_text(folder / c.kept), testing_support::entry_text(c, c.kept)) << c.kept << " changed";
    }
    if (!HasFailure())
        fs::remove_all(folder.parent_path());
}

INSTANTIATE_TEST_SUITE_P(BadInput, ScrplayTool, ::testing::ValuesIn(testing_support::scrplay_cases()),
                         testing_support::case_name<ScrplayCase>);

} // namespace
