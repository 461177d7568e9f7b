// Reading the head of a host file, for the host tools' inputs (ROM dumps,
// captures, screen dumps): an endless file (/dev/zero) or a huge one is
// read no further than its reader can use.
#ifndef VIDPROBE_TOOLS_HOST_FILE_H
#define VIDPROBE_TOOLS_HOST_FILE_H

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tools {

// Reads at most `limit` + 1 bytes of a file, so that a caller can tell one
// over its limit without reading an endless one to its end.  Gives false,
// with the reason in `problem`, when the file cannot be opened or read (a
// folder, a loop of links, no permission).
inline bool read_file_head(const std::string& path, std::size_t limit, std::vector<uint8_t>& bytes,
                           std::string& problem)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    bytes.assign(limit + 1, 0);
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    return true;
}

} // namespace tools

#endif
