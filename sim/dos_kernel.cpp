// Interrupt 21h of the simulated PC: the DOS functions a program's C
// runtime uses for standard output, files (open, create, create new,
// read, write, close, delete, rename, attributes), interrupt vectors and
// ending the process, as DOS 5 answers them, or DOS 2, which has no
// function above 57h.
// Standard output is the console device unless the configuration redirects
// it to a file; the console device writes through the BIOS teletype.  File
// names are taken in the configured host folder, and files are host file
// descriptors, so that every failure shows as DOS shows it: an open or
// close that fails sets the carry flag with an error code, and a write to a
// full disk takes fewer bytes than asked.  A name that DOS takes for a
// character device opens the device (sim/dos_devices.h).
//
// Where DOSes differ, the configuration's Dos says which one this is:
//   - DOSBox's DOS expands a tab to the cursor's next multiple of eight
//     columns; a DOS kernel to the next multiple of eight of its own count
//     of the console's column, which a CR sets to 0, a backspace takes one
//     back, a line feed and a bell leave, and every other character moves on
//     (FreeDOS kernel/chario.c, update_scr_pos and cooked_write; MS-DOS
//     4.0 CPMIO2.ASM, OUTT and its CARPOS, which DISK.ASM's WRITECON calls
//     for each byte written to the console by handle).
//   - A DOS kernel calls the critical-error handler (int 24h) on a write to
//     a write-protected disk and on a device that fails, AH the allowed
//     answers and where, AL the drive, DI the error code (FreeDOS
//     kernel/error.c, block_error and char_error, and kernel/entry.asm,
//     CriticalError; Ralf Brown's Interrupt List, INT 24); its "fail" fails
//     the call with the call's own error: 5 for a write to the disk, 0Ch
//     (invalid access) for a device (FreeDOS kernel/chario.c; MS-DOS gives
//     53h instead).  DOSBox's DOS calls no handler: the call fails with
//     error 5.
//   - A kernel takes a name with a colon past its drive ("CON:") for no
//     device and no file: it is not found.
#include "machine/bios.h"
#include "sim/bios_data.h"
#include "sim/dos_devices.h"
#include "sim/sim_pc.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr uint16_t DEVICE_INFO_FILE = 0x0002; // a file on drive C:
constexpr uint16_t FIRST_FILE_HANDLE = 5;     // 0..4: the standard devices
constexpr size_t FILES_MAX = 15;
constexpr uint8_t DRIVE_C = 2;
// AH of int 24h: the answers allowed (fail 08h, retry 10h, ignore 20h) and
// whether it was a write (01h); FreeDOS's block_error leaves the area bits
// 0, the "DOS area" (a create on a write-protected disk asks with AH 39h).
constexpr uint8_t CRITICAL_ALLOWED = 0x38;
constexpr uint8_t CRITICAL_DISK_WRITE = CRITICAL_ALLOWED | 0x01;
constexpr uint8_t CRITICAL_DEVICE = CRITICAL_NOT_A_DISK | CRITICAL_ALLOWED;
constexpr int CRITICAL_RETRIES_MAX = 100;
constexpr int NO_FILE = -1;
constexpr int DEVICE_FD = -2; // a handle's place held by a device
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
uint16_t dos_error(int host_errno, const std::string& path)
{
    switch (host_errno) {
    case ENOENT:
        return folder_exists(path) ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_PATH_NOT_FOUND;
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
        if (pc.config_.dos == Dos::kernel)
            return kernel_console_write(pc, ch);
        if (ch == '\t') {
            do
                teletype_output(pc, ' ');
            while (pc.cursor_col() % 8 != 0);
        } else {
            teletype_output(pc, ch);
        }
    }

    // A tab to the next multiple of eight of the kernel's own count.
    static void kernel_console_write(SimPC& pc, uint8_t ch)
    {
        int count = 1;
        if (ch == '\t') {
            count = 8 - (pc.console_column_ & 7);
            ch = ' ';
        }
        if (ch == '\r')
            pc.console_column_ = 0;
        else if (ch == '\b')
            pc.console_column_ = uint8_t(pc.console_column_ - (pc.console_column_ > 0));
        else if (ch != '\n' && ch != '\a')
            pc.console_column_ = uint8_t(pc.console_column_ + count);
        for (int i = 0; i < count; ++i)
            teletype_output(pc, ch);
    }

    // ---- critical errors ----------------------------------------------------

    // What DOS's own handler shows; then it waits for a key.
    static std::string prompt(uint8_t ah, uint8_t code)
    {
        char text[96];
        if (ah & CRITICAL_NOT_A_DISK)
            std::snprintf(text, sizeof text, "Error %02Xh on a device: Abort, Retry, Ignore, Fail?", code);
        else
            std::snprintf(text, sizeof text, "Error %02Xh %s drive %c: Abort, Retry, Ignore, Fail?", code,
                          (ah & 1) ? "writing" : "reading", 'A' + DRIVE_C);
        return text;
    }

    // A kernel's critical error: int 24h asked through its vector, until an
    // answer other than retry.  True when the call is to fail; false when it
    // is to go on as if it had worked (ignore).  DOSBox's DOS fails the call
    // without asking.
    static bool critical_error(SimPC& pc, uint8_t ah, uint8_t code)
    {
        if (pc.config_.dos != Dos::kernel)
            return true;
        uint16_t offset = uint16_t(pc.peek(CRITICAL_ERROR_VECTOR * 4) | pc.peek(CRITICAL_ERROR_VECTOR * 4 + 1) << 8);
        uint16_t segment = uint16_t(pc.peek(CRITICAL_ERROR_VECTOR * 4 + 2) | pc.peek(CRITICAL_ERROR_VECTOR * 4 + 3) << 8);
        auto routine = pc.routines_.find(SimPC::linear(real_address(segment, offset)));
        if (routine == pc.routines_.end()) {
            pc.asked_user = prompt(ah, code);
            for (char c : "\r\n" + pc.asked_user)
                kernel_console_write(pc, uint8_t(c));
            pc.exit_program_waiting();
        }
        for (int tries = 0; tries < CRITICAL_RETRIES_MAX; ++tries) {
            RegisterSet r = registers_cleared();
            r.ah = ah;
            r.al = (ah & CRITICAL_NOT_A_DISK) ? 0 : DRIVE_C; // a device's AL is 0
            r.di = code;
            routine->second(r);
            switch (r.al) {
            case 0: // ignore
                return false;
            case 1: // retry: the error comes back
                continue;
            case 2: // abort: DOS ends the program
                pc.exit_program(0);
            default:
                return true;
            }
        }
        return true;
    }

    // The failure of a call that met a critical error, with the call's own
    // error when the handler failed it.
    static void fail_critically(SimPC& pc, RegisterSet& r, uint8_t ah, uint8_t code, uint16_t error)
    {
        if (critical_error(pc, ah, code))
            fail(r, error);
        else
            succeed(r, 0);
    }

    // A write to the directory of a write-protected disk (create, delete,
    // rename): true when the call has been answered so.
    static bool refused_as_write_protected(SimPC& pc, RegisterSet& r)
    {
        if (!pc.config_.write_protected)
            return false;
        fail_critically(pc, r, CRITICAL_DISK_WRITE, CRITICAL_WRITE_PROTECTED, DOS_ERROR_ACCESS_DENIED);
        return true;
    }

    // ---- devices -------------------------------------------------------------

    static bool is_device(SimPC& pc, uint16_t handle) { return pc.device_handles_.count(handle) != 0; }

    static uint16_t take_handle(SimPC& pc, int fd)
    {
        for (size_t i = 0; i < pc.files_.size(); ++i) {
            if (pc.files_[i] == NO_FILE) {
                pc.files_[i] = fd;
                return uint16_t(FIRST_FILE_HANDLE + i);
            }
        }
        if (pc.files_.size() == FILES_MAX)
            return 0;
        pc.files_.push_back(fd);
        return uint16_t(FIRST_FILE_HANDLE + pc.files_.size() - 1);
    }

    // Open and create of a name DOS takes for a device: a handle on it.
    static bool open_device(SimPC& pc, RegisterSet& r)
    {
        std::string device = device_named(pc.config_, dos_name(pc, real_address(r.ds, r.dx)));
        if (device.empty())
            return false;
        uint16_t handle = take_handle(pc, DEVICE_FD);
        if (handle == 0) {
            fail(r, DOS_ERROR_TOO_MANY_FILES);
            return true;
        }
        pc.device_handles_[handle] = device;
        succeed(r, handle);
        return true;
    }

    // Reads and writes on a device handle, as its driver answers them.
    static void device_transfer(SimPC& pc, RegisterSet& r, bool write)
    {
        const std::string& device = pc.device_handles_[r.bx];
        DeviceKind kind = device_kind(device);
        bool clock = kind == DeviceKind::clock;
        // int 24h's AH for a device has no write bit (FreeDOS's char_error).
        // A kernel's read of the clock, opened in text mode, asks about a
        // request of a bad length whatever the count, and gives the count
        // once the handler answers (FreeDOS 2040 does so for 6 bytes too).
        if (clock && !write)
            critical_error(pc, CRITICAL_DEVICE, CLOCK_BAD_LENGTH);
        bool fails = clock ? write && r.cx != CLOCK_RECORD_BYTES : kind == DeviceKind::other && pc.config_.dos == Dos::kernel;
        if (fails) {
            uint8_t code = clock ? CLOCK_BAD_LENGTH : CRITICAL_NOT_READY;
            uint16_t error = pc.config_.dos == Dos::kernel ? DOS_ERROR_INVALID_ACCESS : DOS_ERROR_ACCESS_DENIED;
            fail_critically(pc, r, CRITICAL_DEVICE, code, error);
            return;
        }
        if (write && kind == DeviceKind::console) {
            RealAddress data = real_address(r.ds, r.dx);
            for (uint16_t i = 0; i < r.cx; ++i)
                console_write(pc, pc.peek(SimPC::linear(real_offset(data, i))));
        }
        // The clock's record reads as zeros; the console has no key waiting.
        if (!write && kind == DeviceKind::clock) {
            for (uint16_t i = 0; i < r.cx; ++i)
                pc.poke(SimPC::linear(real_offset(real_address(r.ds, r.dx), i)), 0);
        }
        succeed(r, write || kind == DeviceKind::clock ? r.cx : 0);
    }

    // DOS takes 128 bytes at most; host paths, which the host tools hand
    // over as they are, may be longer.
    static std::string dos_name(SimPC& pc, RealAddress at)
    {
        std::string name;
        for (uint16_t i = 0; i < PATH_BYTES_MAX; ++i) {
            char c = char(pc.peek(SimPC::linear(real_offset(at, i))));
            if (c == '\0')
                break;
            name.push_back(c);
        }
        return name;
    }

    // A colon past the drive ("CON:"): a kernel finds no such file and
    // creates none.
    static bool kernel_refuses_name(SimPC& pc, const RegisterSet& r)
    {
        return pc.config_.dos == Dos::kernel &&
               dos_name(pc, real_address(r.ds, r.dx)).find(':', 2) != std::string::npos;
    }

    // ---- interrupt vectors -----------------------------------------------------

    static void set_vector(SimPC& pc, RegisterSet& r)
    {
        uint32_t at = uint32_t(r.al) * 4;
        pc.poke(at, r.dl);
        pc.poke(at + 1, r.dh);
        pc.poke(at + 2, low_byte(r.ds));
        pc.poke(at + 3, high_byte(r.ds));
    }

    static void get_vector(SimPC& pc, RegisterSet& r)
    {
        uint32_t at = uint32_t(r.al) * 4;
        r.bx = uint16_t(pc.peek(at) | pc.peek(at + 1) << 8);
        r.es = uint16_t(pc.peek(at + 2) | pc.peek(at + 3) << 8);
    }

    static std::string file_name(SimPC& pc, const RegisterSet& r) { return path_at(pc, real_address(r.ds, r.dx)); }

    static std::string path_at(SimPC& pc, RealAddress at)
    {
        std::string name = dos_name(pc, at);
        if (!name.empty() && name[0] == '/')
            return name;
        return pc.config_.directory + "/" + name;
    }

    static void open(SimPC& pc, RegisterSet& r, int flags)
    {
        if (open_device(pc, r))
            return;
        if (kernel_refuses_name(pc, r)) {
            fail(r, DOS_ERROR_FILE_NOT_FOUND);
            return;
        }
        if ((flags & O_CREAT) && refused_as_write_protected(pc, r))
            return;
        std::string path = file_name(pc, r);
        int fd = open_file(path, flags);
        if (fd == NO_FILE) {
            fail(r, dos_error(errno, path));
            return;
        }
        uint16_t handle = take_handle(pc, fd);
        if (handle == 0) {
            ::close(fd);
            fail(r, DOS_ERROR_TOO_MANY_FILES);
            return;
        }
        succeed(r, handle);
    }

    // A file, not a folder, as DOS deletes one.
    static void remove(SimPC& pc, RegisterSet& r)
    {
        if (!device_named(pc.config_, dos_name(pc, real_address(r.ds, r.dx))).empty()) {
            fail(r, DOS_ERROR_ACCESS_DENIED);
            return;
        }
        if (refused_as_write_protected(pc, r))
            return;
        std::string path = file_name(pc, r);
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            fail(r, DOS_ERROR_ACCESS_DENIED);
            return;
        }
        if (::unlink(path.c_str()) != 0) {
            fail(r, dos_error(errno, path));
            return;
        }
        succeed(r, 0);
    }

    // DS:DX to ES:DI; as on DOS, onto no existing file.
    static void rename(SimPC& pc, RegisterSet& r)
    {
        if (refused_as_write_protected(pc, r))
            return;
        std::string from = file_name(pc, r);
        std::string to = path_at(pc, real_address(r.es, r.di));
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0) {
            fail(r, DOS_ERROR_ACCESS_DENIED);
            return;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            fail(r, dos_error(errno, from));
            return;
        }
        succeed(r, 0);
    }

    // A host file's attributes as DOS would show them: read-only when its
    // owner may not write it or this process may not (an unprivileged user
    // over another's file); links followed, as DOS knows none.
    static void attributes(SimPC& pc, RegisterSet& r)
    {
        if (r.al != 0x00) {
            fail(r, DOS_ERROR_INVALID_FUNCTION);
            return;
        }
        std::string path = file_name(pc, r);
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            fail(r, dos_error(errno, path));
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
        if (pc.device_handles_.erase(r.bx) != 0) {
            succeed(r, 0);
            return;
        }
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
        if (is_device(pc, r.bx))
            return device_transfer(pc, r, false);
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
        if (is_device(pc, handle))
            return device_transfer(pc, r, true);
        if (fd != NO_FILE && pc.config_.write_protected) {
            fail_critically(pc, r, CRITICAL_DISK_WRITE, CRITICAL_WRITE_PROTECTED, DOS_ERROR_ACCESS_DENIED);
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
        if (r.al != 0x00) {
            fail(r, DOS_ERROR_INVALID_FUNCTION);
            return;
        }
        if (r.bx > 2 && file(pc, r.bx) == NO_FILE) {
            fail(r, DOS_ERROR_INVALID_HANDLE);
            return;
        }
        bool device = r.bx <= 2 && !is_redirected(pc, r.bx);
        r.dx = device ? device_information(DeviceKind::console) : DEVICE_INFO_FILE;
        if (is_device(pc, r.bx))
            r.dx = device_information(device_kind(pc.device_handles_[r.bx]));
        succeed(r, r.dx);
    }
};

void SimPC::dos(RegisterSet& r)
{
    // DOS 2 ends its functions at 57h and answers a later one with AL = 0,
    // leaving the other registers and the flags as they were.
    if (config_.dos_version < 3 && r.ah > DOS2_LAST_FUNCTION) {
        r.al = 0;
        return;
    }
    switch (r.ah) {
    case DOS_SET_VECTOR:
        DosKernel::set_vector(*this, r);
        break;
    case DOS_GET_VECTOR:
        DosKernel::get_vector(*this, r);
        break;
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
        DosKernel::open(*this, r, open_flags(r.al));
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
        exit_program(r.al);
    default:
        fail(r, DOS_ERROR_INVALID_FUNCTION);
        break;
    }
}

} // namespace sim
