#include "tools/output_file.h"

#include "tools/cli.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

namespace {

// Which file a path names: its device and inode, and for a file not there
// yet its folder's with its name.  Anything but a file is not known.
struct Identity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;

    bool operator==(const Identity& o) const
    {
        return known && o.known && device == o.device && inode == o.inode && name == o.name;
    }
};

Identity file_identity(const struct stat& st, const std::string& name)
{
    Identity id;
    id.known = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.name = name;
    return id;
}

Identity identity_of(const std::string& path)
{
    struct stat st;
    if (path.empty())
        return ::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode) ? file_identity(st, "") : Identity{};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? file_identity(st, "") : Identity{};
    if (errno != ENOENT || ::lstat(path.c_str(), &st) == 0) // a link to nothing
        return {};
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return file_identity(st, name);
}

std::string described(const NamedFile& f) { return f.path.empty() ? "standard output" : f.what + " '" + f.path + "'"; }

bool write_all(int fd, const std::vector<uint8_t>& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes and closes `fd`; false with errno when either failed.
bool write_and_close(int fd, const std::vector<uint8_t>& bytes)
{
    bool written = write_all(fd, bytes);
    int error = errno;
    if (::close(fd) != 0 && written)
        return false;
    errno = error;
    return written;
}

// A file that was not there: created, and removed again when not whole.
bool write_new(const std::string& path, const std::vector<uint8_t>& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (write_and_close(fd, bytes))
        return true;
    int error = errno;
    ::unlink(path.c_str());
    errno = error;
    return false;
}

// A device or a pipe: written through, never removed.
bool write_through(const std::string& path, const std::vector<uint8_t>& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd >= 0 && write_and_close(fd, bytes);
}

// An existing file (a link's target, the link kept): its successor is
// written beside it, with its permissions, and renamed over it when whole.
// A file the user may not write is refused as writing it would be; one in
// a folder where nothing can be created beside it is written through.
bool replace(const std::string& path, const struct stat& old, const std::vector<uint8_t>& bytes)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return false;
    std::string target = resolved;
    std::free(resolved);
    int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0)
        return false;
    ::close(probe);
    std::vector<char> temporary(target.begin(), target.end());
    for (char c : std::string(".XXXXXX"))
        temporary.push_back(c);
    temporary.push_back('\0');
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES && write_through(target, bytes);
    ::fchmod(fd, old.st_mode & 07777);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only root gives a file away: the successor stays the user's.
    }
    if (write_and_close(fd, bytes) && ::rename(temporary.data(), target.c_str()) == 0)
        return true;
    int error = errno;
    ::unlink(temporary.data());
    errno = error;
    return false;
}

} // namespace

void refuse_shared_files(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs)
{
    for (size_t o = 0; o < outputs.size(); ++o) {
        Identity out = identity_of(outputs[o].path);
        for (const NamedFile& input : inputs) {
            if (identity_of(input.path) == out)
                cli::fail(EXIT_USAGE, described(outputs[o]) + " is " + described(input) + ": it would be overwritten");
        }
        for (size_t other = 0; other < o; ++other) {
            if (identity_of(outputs[other].path) == out)
                cli::fail(EXIT_USAGE, described(outputs[o]) + " is " + described(outputs[other]) +
                                          " too: one would overwrite the other");
        }
    }
}

bool write_output_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& problem)
{
    struct stat st;
    bool written = ::stat(path.c_str(), &st) != 0 ? errno == ENOENT && write_new(path, bytes)
                   : S_ISREG(st.st_mode)           ? replace(path, st, bytes)
                                                   : write_through(path, bytes);
    if (!written)
        problem = "cannot write '" + path + "': " + std::strerror(errno);
    return written;
}

} // namespace tools
