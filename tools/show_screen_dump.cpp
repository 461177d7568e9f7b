// show-screen-dump FILE: prints a text screen saved by SCRDUMP.COM (or the
// first part of a scrplay dump): 4000 bytes of cells, then the cursor.
#include "screen/geometry.h"
#include "tools/screen_text.h"
#include "tools/cli.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char USAGE[] =
    "usage: show-screen-dump FILE\n"
    "Prints the text rows of a screen dump: 4000 bytes of cells (SCRDUMP.COM's\n"
    "file, or the first part of a scrplay dump), code page 437 shown as Unicode.\n"
    "\n"
    "Exit status: 0; 64 for a bad command line; 66 for a file that cannot be\n"
    "read or holds no whole screen.\n";

// A dump is a screen and a few bytes; more is never needed.
constexpr std::size_t DUMP_MAX = 0x10000;

} // namespace

int main(int argc, char** argv)
{
    cli::set_tool_name("show-screen-dump");
    std::vector<std::string> files;
    cli::read_options(argc, argv, {}, USAGE, [&](const char* word) { files.push_back(word); });
    if (files.size() != 1)
        cli::fail(EXIT_USAGE, "one dump file, please (see --help)");
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!cli::read_file_head(files[0], DUMP_MAX, bytes, problem))
        cli::fail(EXIT_NO_INPUT, "cannot read '" + files[0] + "': " + problem);
    if (bytes.size() < SCREEN_BYTES)
        cli::fail(EXIT_NO_INPUT, "'" + files[0] + "' holds no whole screen");
    for (const std::string& row : tools::screen_rows(tools::page_cells(bytes.data(), SCREEN_ROWS, false)))
        std::printf("%s\n", row.c_str());
    return 0;
}
