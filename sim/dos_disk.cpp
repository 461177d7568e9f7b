// Drive C: of the simulated DOS, on the host's files.
#include "sim/dos_disk.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

DiskResult failed(uint16_t error) { return {error, 0, 0}; }

// A name's folder is there (a name without one is in the current folder).
bool folder_exists(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// DOS's error for what the host said about `path`: a file missing from a
// folder that is there, or a folder missing on the way to it.
DiskResult host_failed(int host_errno, const std::string& path)
{
    switch (host_errno) {
    case ENOENT:
        return failed(folder_exists(path) ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_PATH_NOT_FOUND);
    case ENOTDIR:
        return failed(DOS_ERROR_PATH_NOT_FOUND);
    case EMFILE:
    case ENFILE:
        return failed(DOS_ERROR_TOO_MANY_FILES);
    case EEXIST:
        return failed(DOS_ERROR_FILE_EXISTS);
    default:
        return failed(DOS_ERROR_ACCESS_DENIED);
    }
}

bool is_folder(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The open file's host file, and its size.
std::pair<dev_t, ino_t> host_file(int fd, uint32_t* size = nullptr)
{
    struct stat st = {};
    ::fstat(fd, &st);
    if (size != nullptr)
        *size = uint32_t(st.st_size);
    return {st.st_dev, st.st_ino};
}

uint32_t offset_of(int fd) { return uint32_t(std::max<off_t>(::lseek(fd, 0, SEEK_CUR), 0)); }

} // namespace

std::string DosDisk::host_path(const std::string& name) const
{
    if (!name.empty() && name[0] == '/')
        return name; // a host tool's own path
    return config_.directory + "/" + name;
}

// Every write a write-protected disk refuses, and those a failing disk
// fails: disk_write_faults of them from disk_fails_at on.
DiskResult DosDisk::refused_write()
{
    if (config_.write_protected)
        return {DOS_ERROR_ACCESS_DENIED, CRITICAL_DISK_WRITE, CRITICAL_WRITE_PROTECTED};
    ++writes_;
    int fault = writes_ - config_.disk_fails_at;
    if (config_.disk_fails_at != 0 && fault >= 0 && fault < config_.disk_write_faults)
        return {DOS_ERROR_ACCESS_DENIED, CRITICAL_DISK_WRITE, CRITICAL_WRITE_FAULT};
    return {};
}

// A host file, as DOS opens one: a folder is no file.
DiskResult DosDisk::open_host(const std::string& name, int flags, int& fd)
{
    std::string path = host_path(name);
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return host_failed(errno, path);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return host_failed(EISDIR, path);
    }
    return {};
}

// ---- a kernel's directory entries ----------------------------------------------

// Before the open file's write: its directory entry keeps the size it has.
void DosDisk::entry_goes_stale(int fd)
{
    if (!kernel())
        return;
    uint32_t size = 0;
    HostFile file = host_file(fd, &size);
    entry_sizes_.emplace(file, size);
}

// A fresh open reads the directory entry.
void DosDisk::open_sees_entry(int fd)
{
    auto entry = entry_sizes_.find(host_file(fd));
    if (entry != entry_sizes_.end())
        seen_sizes_[fd] = entry->second;
}

// After a write, one that saw an old size has the size it wrote up to, or
// cut the file at.
void DosDisk::open_file_wrote(int fd, bool cut)
{
    auto seen = seen_sizes_.find(fd);
    if (seen != seen_sizes_.end())
        seen->second = cut ? offset_of(fd) : std::max(seen->second, offset_of(fd));
}

DiskResult DosDisk::commit(int fd)
{
    entry_sizes_.erase(host_file(fd));
    return {};
}

// ---- the calls --------------------------------------------------------------------

DiskResult DosDisk::open(const std::string& name, uint8_t access, int& fd)
{
    static const int FLAGS[] = {O_RDONLY, O_WRONLY, O_RDWR, O_RDONLY};
    DiskResult result = open_host(name, FLAGS[access & 3], fd);
    if (result.error == 0)
        open_sees_entry(fd);
    return result;
}

// A create writes the directory entry afresh.
DiskResult DosDisk::create(const std::string& name, bool new_only, int& fd)
{
    DiskResult refused = refused_write();
    if (refused.error != 0)
        return refused;
    DiskResult result = open_host(name, O_RDWR | O_CREAT | (new_only ? O_EXCL : O_TRUNC), fd);
    if (result.error == 0)
        commit(fd);
    return result;
}

DiskResult DosDisk::shell_create(const std::string& name, int& fd)
{
    DiskResult result = open_host(name, O_RDWR | O_CREAT | O_TRUNC, fd);
    if (result.error == 0)
        commit(fd);
    return result;
}

DiskResult DosDisk::close(int fd)
{
    commit(fd);
    seen_sizes_.erase(fd);
    return ::close(fd) == 0 ? DiskResult{} : failed(DOS_ERROR_ACCESS_DENIED);
}

// An open file that saw an old size reads up to it.
DiskResult DosDisk::read(int fd, std::string& bytes)
{
    auto seen = seen_sizes_.find(fd);
    if (seen != seen_sizes_.end()) {
        uint32_t at = offset_of(fd);
        bytes.resize(at < seen->second ? std::min<size_t>(bytes.size(), seen->second - at) : 0);
    }
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(DOS_ERROR_READ_FAULT);
        if (n == 0)
            break;
        got += size_t(n);
    }
    bytes.resize(got);
    return {};
}

// No bytes cut the file at the position, as DOS does.  A full disk (or a
// host file at its size limit, as the tests make a full disk) takes fewer
// bytes than asked; any other failure of the host's is access denied.
DiskResult DosDisk::write(int fd, const std::string& bytes, uint16_t& written)
{
    DiskResult refused = refused_write();
    if (refused.error != 0)
        return refused;
    written = 0;
    entry_goes_stale(fd);
    if (bytes.empty()) {
        off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at < 0 || ::ftruncate(fd, at) != 0)
            return failed(DOS_ERROR_ACCESS_DENIED);
        open_file_wrote(fd, true);
        return {};
    }
    size_t put = 0;
    while (put < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != ENOSPC && errno != EDQUOT && errno != EFBIG)
            return failed(DOS_ERROR_ACCESS_DENIED);
        if (n <= 0)
            break;
        put += size_t(n);
    }
    written = uint16_t(put);
    open_file_wrote(fd, false);
    return {};
}

// A file, not a folder, as DOS deletes one.
DiskResult DosDisk::remove(const std::string& name)
{
    DiskResult refused = refused_write();
    if (refused.error != 0)
        return refused;
    std::string path = host_path(name);
    if (is_folder(path))
        return failed(DOS_ERROR_ACCESS_DENIED);
    if (::unlink(path.c_str()) != 0)
        return host_failed(errno, path);
    return {};
}

// As on DOS, onto no existing file.
DiskResult DosDisk::rename(const std::string& from, const std::string& to)
{
    DiskResult refused = refused_write();
    if (refused.error != 0)
        return refused;
    std::string from_path = host_path(from), to_path = host_path(to);
    struct stat st;
    if (::lstat(to_path.c_str(), &st) == 0)
        return failed(DOS_ERROR_ACCESS_DENIED);
    if (::rename(from_path.c_str(), to_path.c_str()) != 0)
        return host_failed(errno, from_path);
    return {};
}

// A host file's attributes as DOS would show them: read-only when its
// owner may not write it or this process may not (an unprivileged user
// over another's file); links followed, as DOS knows none.
DiskResult DosDisk::attributes(const std::string& name, uint16_t& attributes)
{
    std::string path = host_path(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return host_failed(errno, path);
    attributes = DOS_ATTR_DIRECTORY;
    if (!S_ISDIR(st.st_mode)) {
        bool read_only = (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
        attributes = uint16_t(DOS_ATTR_ARCHIVE | (read_only ? DOS_ATTR_READ_ONLY : 0));
    }
    return {};
}

// From the end of the size an open file saw, when it saw an old one.
DiskResult DosDisk::seek(int fd, uint8_t from, int32_t distance, uint32_t& position)
{
    static const int WHENCE[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    auto seen = seen_sizes_.find(fd);
    off_t at = from == SEEK_FROM_END && seen != seen_sizes_.end()
                   ? ::lseek(fd, off_t(seen->second) + distance, SEEK_SET)
                   : ::lseek(fd, distance, WHENCE[from]);
    if (at < 0)
        return failed(DOS_ERROR_ACCESS_DENIED);
    position = uint32_t(at);
    return {};
}

// The host's time of the last change, as DOS keeps it: hours, minutes and
// seconds / 2; the years from 1980, month and day.
DiskResult DosDisk::file_time(int fd, uint16_t& time, uint16_t& date)
{
    struct stat st;
    struct tm local;
    if (::fstat(fd, &st) != 0 || ::localtime_r(&st.st_mtime, &local) == nullptr)
        return failed(DOS_ERROR_ACCESS_DENIED);
    time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    date = uint16_t((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    return {};
}

} // namespace sim
