// Interrupt 21h of the simulated PC: the DOS functions a program's C
// runtime uses for standard output, files (open, create, create new,
// read, write, close, delete, rename, attributes) and ending the process,
// as DOS 5 answers them, or DOS 2, which has no function above 57h.
// Standard output is the console device unless the configuration redirects
// it to a file; the console device writes through the BIOS teletype and
// expands tabs to the next multiple of eight columns, as DOS does in cooked
// mode.  File names are taken in the configured host folder, and files are
// host file descriptors, so that every failure shows as DOS shows it: an
// open or close that fails sets the carry flag with an error code, and a
// write to a full disk takes fewer bytes than asked.
#include "machine/bios.h"
#include "sim/bios_data.h"
#include "sim/sim_pc.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr uint16_t DEVICE_INFO_CON = 0x80D3;  // device, console input and output
constexpr uint16_t DEVICE_INFO_FILE = 0x0002; // a file on drive C:
constexpr uint16_t FIRST_FILE_HANDLE = 5;     // 0..4: the standard devices
constexpr size_t FILES_MAX = 15;
constexpr int NO_FILE = -1;
constexpr uint16_t PATH_BYTES_MAX = 4096;
constexpr uint8_t DOS2_LAST_FUNCTION = 0x57;

void fail(RegisterSet& r, uint16_t error)
{
    r.ax = error;
    r.carry = 1;
}

void succeed(RegisterSet& r, uint16_t ax)
{
    r.ax = ax;
    r.carry = 0;
}

uint16_t dos_error(int host_errno)
{
    switch (host_errno) {
    case ENOENT:
        return DOS_ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return DOS_ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOS_ERROR_TOO_MANY_FILES;
    case EEXIST:
        return DOS_ERROR_FILE_EXISTS;
    default:
        return DOS_ERROR_ACCESS_DENIED;
    }
}

// Opens a host file as DOS opens one: a folder is no file.
int open_file(const std::string& path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return NO_FILE;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return NO_FILE;
    }
    return fd;
}

// AL of function 3Dh: 0 read, 1 write, 2 both.
int open_flags(uint8_t access)
{
    switch (access & 3) {
    case 1:
        return O_WRONLY;
    case 2:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

} // namespace

struct DosKernel {
    static bool is_redirected(const SimPC& pc, uint16_t handle)
    {
        return handle == 1 && pc.config_.stdout_redirected;
    }

    static int file(SimPC& pc, uint16_t handle)
    {
        size_t i = size_t(handle) - FIRST_FILE_HANDLE;
        if (handle < FIRST_FILE_HANDLE || i >= pc.files_.size())
            return NO_FILE;
        return pc.files_[i];
    }

    static void console_write(SimPC& pc, uint8_t ch)
    {
        if (ch == '\t') {
            do
                teletype_output(pc, ' ');
            while (pc.cursor_col() % 8 != 0);
        } else {
            teletype_output(pc, ch);
        }
    }

    static std::string file_name(SimPC& pc, const RegisterSet& r) { return path_at(pc, real_address(r.ds, r.dx)); }

    static std::string path_at(SimPC& pc, RealAddress at)
    {
        std::string name;
        // DOS takes 128 bytes at most; host paths, which the host tools
        // hand over as they are, may be longer.
        for (uint16_t i = 0; i < PATH_BYTES_MAX; ++i) {
            char c = char(pc.peek(SimPC::linear(real_offset(at, i))));
            if (c == '\0')
                break;
            name.push_back(c);
        }
        if (!name.empty() && name[0] == '/')
            return name;
        return pc.config_.directory + "/" + name;
    }

    static void open(SimPC& pc, RegisterSet& r, int flags)
    {
        int fd = open_file(file_name(pc, r), flags);
        if (fd == NO_FILE) {
            fail(r, dos_error(errno));
            return;
        }
        for (size_t i = 0; i < pc.files_.size(); ++i) {
            if (pc.files_[i] == NO_FILE) {
                pc.files_[i] = fd;
                succeed(r, uint16_t(FIRST_FILE_HANDLE + i));
                return;
            }
        }
        if (pc.files_.size() == FILES_MAX) {
            ::close(fd);
            fail(r, DOS_ERROR_TOO_MANY_FILES);
            return;
        }
        pc.files_.push_back(fd);
        succeed(r, uint16_t(FIRST_FILE_HANDLE + pc.files_.size() - 1));
    }

    // A file, not a folder, as DOS deletes one.
    static void remove(SimPC& pc, RegisterSet& r)
    {
        std::string path = file_name(pc, r);
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            fail(r, DOS_ERROR_ACCESS_DENIED);
            return;
        }
        if (::unlink(path.c_str()) != 0) {
            fail(r, dos_error(errno));
            return;
        }
        succeed(r, 0);
    }

    // DS:DX to ES:DI; as on DOS, onto no existing file.
    static void rename(SimPC& pc, RegisterSet& r)
    {
        std::string from = file_name(pc, r);
        std::string to = path_at(pc, real_address(r.es, r.di));
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0) {
            fail(r, DOS_ERROR_ACCESS_DENIED);
            return;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            fail(r, dos_error(errno));
            return;
        }
        succeed(r, 0);
    }

    // A host file's attributes as DOS would show them: read-only when its
    // owner may not write it or this process may not (an unprivileged user
    // over another's file); links followed, as DOS knows none.
    static void attributes(SimPC& pc, RegisterSet& r)
    {
        if (low_byte(r.ax) != 0x00) {
            fail(r, DOS_ERROR_INVALID_FUNCTION);
            return;
        }
        std::string path = file_name(pc, r);
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            fail(r, dos_error(errno));
            return;
        }
        uint16_t attributes = DOS_ATTR_DIRECTORY;
        if (!S_ISDIR(st.st_mode)) {
            bool read_only = (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
            attributes = uint16_t(DOS_ATTR_ARCHIVE | (read_only ? DOS_ATTR_READ_ONLY : 0));
        }
        r.cx = attributes;
        succeed(r, attributes);
    }

    static void close(SimPC& pc, RegisterSet& r)
    {
        int fd = file(pc, r.bx);
        if (fd == NO_FILE) {
            fail(r, DOS_ERROR_INVALID_HANDLE);
            return;
        }
        pc.files_[r.bx - FIRST_FILE_HANDLE] = NO_FILE;
        if (::close(fd) != 0) {
            fail(r, DOS_ERROR_ACCESS_DENIED);
            return;
        }
        succeed(r, 0);
    }

    // As DOS reads a file: all CX bytes unless the file ends first.
    static void read(SimPC& pc, RegisterSet& r)
    {
        int fd = file(pc, r.bx);
        if (fd == NO_FILE) {
            fail(r, DOS_ERROR_INVALID_HANDLE);
            return;
        }
        std::string bytes(r.cx, '\0');
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                fail(r, DOS_ERROR_READ_FAULT);
                return;
            }
            if (n == 0)
                break;
            got += size_t(n);
        }
        RealAddress data = real_address(r.ds, r.dx);
        for (size_t i = 0; i < got; ++i)
            pc.poke(SimPC::linear(real_offset(data, uint16_t(i))), uint8_t(bytes[i]));
        succeed(r, uint16_t(got));
    }

    // To a file: the bytes the disk took (fewer than CX when it is full).
    static uint16_t write_file(int fd, const std::string& bytes)
    {
        size_t put = 0;
        while (put < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            put += size_t(n);
        }
        return uint16_t(put);
    }

    static void write(SimPC& pc, RegisterSet& r)
    {
        uint16_t handle = r.bx;
        int fd = file(pc, handle);
        if (handle > 2 && fd == NO_FILE) {
            fail(r, DOS_ERROR_INVALID_HANDLE);
            return;
        }
        std::string bytes;
        RealAddress data = real_address(r.ds, r.dx);
        for (uint16_t i = 0; i < r.cx; ++i)
            bytes.push_back(char(pc.peek(SimPC::linear(real_offset(data, i)))));
        if (fd != NO_FILE) {
            succeed(r, write_file(fd, bytes));
            return;
        }
        const MachineConfig& c = pc.config_;
        for (char ch : bytes) {
            if (is_redirected(pc, handle))
                c.stdout_sink ? c.stdout_sink(ch) : pc.redirected_output.push_back(ch);
            else if (handle == 2 && c.stderr_captured)
                c.stderr_sink ? c.stderr_sink(ch) : pc.error_output.push_back(ch);
            else
                console_write(pc, uint8_t(ch));
        }
        succeed(r, r.cx);
    }

    static void ioctl(SimPC& pc, RegisterSet& r)
    {
        if (low_byte(r.ax) != 0x00) {
            fail(r, DOS_ERROR_INVALID_FUNCTION);
            return;
        }
        if (r.bx > 2 && file(pc, r.bx) == NO_FILE) {
            fail(r, DOS_ERROR_INVALID_HANDLE);
            return;
        }
        bool device = r.bx <= 2 && !is_redirected(pc, r.bx);
        r.dx = device ? DEVICE_INFO_CON : DEVICE_INFO_FILE;
        succeed(r, r.dx);
    }
};

void SimPC::dos(RegisterSet& r)
{
    // DOS 2 ends its functions at 57h and answers a later one with AL = 0,
    // leaving the other registers and the flags as they were.
    if (config_.dos_version < 3 && high_byte(r.ax) > DOS2_LAST_FUNCTION) {
        r.ax &= 0xFF00;
        return;
    }
    switch (high_byte(r.ax)) {
    case DOS_GET_VERSION: // AL major, AH minor: 5.0 or 2.0
        r.ax = uint16_t(config_.dos_version);
        r.bx = 0;
        break;
    case DOS_CREATE:
        DosKernel::open(*this, r, O_RDWR | O_CREAT | O_TRUNC);
        break;
    case DOS_CREATE_NEW:
        DosKernel::open(*this, r, O_RDWR | O_CREAT | O_EXCL);
        break;
    case DOS_ATTRIBUTES:
        DosKernel::attributes(*this, r);
        break;
    case DOS_OPEN:
        DosKernel::open(*this, r, open_flags(low_byte(r.ax)));
        break;
    case DOS_CLOSE:
        DosKernel::close(*this, r);
        break;
    case DOS_READ:
        DosKernel::read(*this, r);
        break;
    case DOS_WRITE:
        DosKernel::write(*this, r);
        break;
    case DOS_DELETE:
        DosKernel::remove(*this, r);
        break;
    case DOS_IOCTL:
        DosKernel::ioctl(*this, r);
        break;
    case DOS_RENAME:
        DosKernel::rename(*this, r);
        break;
    case DOS_EXIT:
        exit_program(low_byte(r.ax));
    default:
        fail(r, DOS_ERROR_INVALID_FUNCTION);
        break;
    }
}

} // namespace sim
