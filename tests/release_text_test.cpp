// The DOS user's manual (docs/vidprobe.txt, VIDPROBE.TXT in the release)
// and the README give the same exit codes with the same meanings, so that
// neither can change alone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

using Codes = std::map<int, std::string>;

std::string source_file(const std::string& name)
{
    std::ifstream in(std::string(VIDPROBE_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines after the heading line, up to the line that `next` begins.
std::string section(const std::string& text, const std::string& heading, const std::string& next)
{
    size_t at = text.find("\n" + heading + "\n");
    if (at == std::string::npos)
        return "";
    at += heading.size() + 2;
    size_t end = text.find("\n" + next, at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Rows of two codes and their meanings, matched by `row`.
Codes codes_in(const std::string& text, const std::regex& row)
{
    Codes codes;
    std::istringstream lines(text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, row)) {
            codes[std::stoi(m[1])] = m[2];
            codes[std::stoi(m[3])] = m[4];
        }
    }
    return codes;
}

TEST(ReleaseText, ManualAndReadmeGiveTheSameExitCodes)
{
    // "| 0 | not classified | | 10 | not classified |"
    Codes readme = codes_in(section(source_file("README.md"), "## Exit codes", "#"),
                            std::regex(R"(\| (\d+) \| ([^|]*[^ |]) \| \| (\d+) \| ([^|]*[^ |]) \|)"));
    // "     0  not classified                  10  not classified"
    Codes manual = codes_in(section(source_file("docs/vidprobe.txt"), "Exit codes", "A batch file"),
                            std::regex(R"( +(\d+)  (\S.*\S) {2,}(\d+)  (\S.*\S))"));
    EXPECT_EQ(readme.size(), 14u);
    EXPECT_EQ(manual, readme);
    for (int code : {7, 8, 9})
        EXPECT_EQ(readme.count(code), 0u) << code;
}

} // namespace
