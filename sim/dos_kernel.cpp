// Interrupt 21h of the simulated PC: the DOS functions a program's C
// runtime uses for standard output, files and ending the process.
// Standard output is the console device unless the configuration redirects
// it to a file; the console device writes through the BIOS teletype and
// expands tabs to the next multiple of eight columns, as DOS does in cooked
// mode.  File names are taken in the configured host folder.
#include "sim/bios_data.h"
#include "sim/sim_pc.h"

namespace sim {

namespace {

constexpr uint16_t DEVICE_INFO_CON = 0x80D3;  // device, console input and output
constexpr uint16_t DEVICE_INFO_FILE = 0x0002; // a file on drive C:
constexpr uint16_t FIRST_FILE_HANDLE = 5;     // 0..4: the standard devices
constexpr size_t FILES_MAX = 15;
constexpr uint16_t ERROR_INVALID_FUNCTION = 1;
constexpr uint16_t ERROR_FILE_NOT_FOUND = 2;
constexpr uint16_t ERROR_TOO_MANY_FILES = 4;
constexpr uint16_t ERROR_INVALID_HANDLE = 6;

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

} // namespace

struct DosKernel {
    static bool is_redirected(const SimPC& pc, uint16_t handle)
    {
        return handle == 1 && pc.config_.stdout_redirected;
    }

    static std::FILE* file(SimPC& pc, uint16_t handle)
    {
        size_t i = size_t(handle) - FIRST_FILE_HANDLE;
        if (handle < FIRST_FILE_HANDLE || i >= pc.files_.size())
            return nullptr;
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

    static std::string file_name(SimPC& pc, const RegisterSet& r)
    {
        std::string name;
        RealAddress at = real_address(r.ds, r.dx);
        for (uint16_t i = 0; i < 128; ++i) {
            char c = char(pc.peek(SimPC::linear(real_offset(at, i))));
            if (c == '\0')
                break;
            name.push_back(c);
        }
        if (!name.empty() && name[0] == '/')
            return name;
        return pc.config_.directory + "/" + name;
    }

    static void open(SimPC& pc, RegisterSet& r, const char* mode)
    {
        std::FILE* f = std::fopen(file_name(pc, r).c_str(), mode);
        if (f == nullptr) {
            fail(r, ERROR_FILE_NOT_FOUND);
            return;
        }
        for (size_t i = 0; i < pc.files_.size(); ++i) {
            if (pc.files_[i] == nullptr) {
                pc.files_[i] = f;
                succeed(r, uint16_t(FIRST_FILE_HANDLE + i));
                return;
            }
        }
        if (pc.files_.size() == FILES_MAX) {
            std::fclose(f);
            fail(r, ERROR_TOO_MANY_FILES);
            return;
        }
        pc.files_.push_back(f);
        succeed(r, uint16_t(FIRST_FILE_HANDLE + pc.files_.size() - 1));
    }

    static void close(SimPC& pc, RegisterSet& r)
    {
        std::FILE* f = file(pc, r.bx);
        if (f == nullptr) {
            fail(r, ERROR_INVALID_HANDLE);
            return;
        }
        std::fclose(f);
        pc.files_[r.bx - FIRST_FILE_HANDLE] = nullptr;
        succeed(r, 0);
    }

    static void read(SimPC& pc, RegisterSet& r)
    {
        std::FILE* f = file(pc, r.bx);
        if (f == nullptr) {
            fail(r, ERROR_INVALID_HANDLE);
            return;
        }
        RealAddress data = real_address(r.ds, r.dx);
        uint16_t n = 0;
        for (; n < r.cx; ++n) {
            int c = std::fgetc(f);
            if (c == EOF)
                break;
            pc.poke(SimPC::linear(real_offset(data, n)), uint8_t(c));
        }
        succeed(r, n);
    }

    static void write(SimPC& pc, RegisterSet& r)
    {
        uint16_t handle = r.bx;
        std::FILE* f = file(pc, handle);
        if (handle > 2 && f == nullptr) {
            fail(r, ERROR_INVALID_HANDLE);
            return;
        }
        RealAddress data = real_address(r.ds, r.dx);
        for (uint16_t i = 0; i < r.cx; ++i) {
            uint8_t ch = pc.peek(SimPC::linear(real_offset(data, i)));
            if (f != nullptr) {
                if (std::fputc(ch, f) == EOF) {
                    succeed(r, i); // a full disk: fewer bytes and no error, as on DOS
                    return;
                }
            } else if (is_redirected(pc, handle))
                pc.redirected_output.push_back(char(ch));
            else if (handle == 2 && pc.config_.stderr_captured)
                pc.error_output.push_back(char(ch));
            else
                console_write(pc, ch);
        }
        succeed(r, r.cx);
    }

    static void ioctl(SimPC& pc, RegisterSet& r)
    {
        if (low_byte(r.ax) != 0x00) {
            fail(r, ERROR_INVALID_FUNCTION);
            return;
        }
        if (r.bx > 2 && file(pc, r.bx) == nullptr) {
            fail(r, ERROR_INVALID_HANDLE);
            return;
        }
        bool device = r.bx <= 2 && !is_redirected(pc, r.bx);
        r.dx = device ? DEVICE_INFO_CON : DEVICE_INFO_FILE;
        succeed(r, r.dx);
    }
};

void SimPC::dos(RegisterSet& r)
{
    switch (high_byte(r.ax)) {
    case DOS_GET_VERSION: // 5.0
        r.ax = 0x0005;
        r.bx = 0;
        break;
    case DOS_CREATE:
        DosKernel::open(*this, r, "wb");
        break;
    case DOS_OPEN:
        DosKernel::open(*this, r, "rb");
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
    case DOS_IOCTL:
        DosKernel::ioctl(*this, r);
        break;
    case DOS_EXIT:
        exit_program(low_byte(r.ax));
    default:
        fail(r, ERROR_INVALID_FUNCTION);
        break;
    }
}

} // namespace sim
