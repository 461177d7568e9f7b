// The host tools' files on the command line: no output written over an
// input or over another output, and no output that cannot be written whole
// leaving less than the user had.
#ifndef VIDPROBE_TOOLS_OUTPUT_FILE_H
#define VIDPROBE_TOOLS_OUTPUT_FILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A file a tool reads or writes, with the words its error line names it
// by ("the --rom file"); an empty path is the tool's standard output.
struct NamedFile {
    std::string what;
    std::string path;
};

// Ends the tool with EXIT_USAGE and one line when an output is one of the
// inputs or another output: the same file under any name (a link, another
// path), or, for a file not there yet, the same name in the same folder.
// Only files count: two outputs to one device (/dev/null) are no loss.
void refuse_shared_files(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// Writes `bytes` into the file `path` so that a failure (a full disk, no
// permission) leaves `path` as it was: a file that was not there is
// removed again, an existing file is replaced only by a whole successor
// written beside it, and a device or a pipe is written through.  False,
// with "cannot write 'PATH': reason" in `problem`, when it failed.
bool write_output_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& problem);

} // namespace tools

#endif
