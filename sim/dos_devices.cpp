// The simulated DOS's devices, console and critical errors.
#include "sim/dos_devices.h"

#include "sim/bios_data.h"
#include "sim/dos_call.h"

#include <cstdio>

namespace sim {

namespace {

constexpr int CRITICAL_RETRIES_MAX = 100;

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The name's last part up to its extension, upper case.  A kernel compares
// its first eight characters with the device's name padded with blanks, so
// blanks after the name drop off and a colon stays.
std::string reduced(const std::string& name, bool kernel)
{
    size_t start = name.find_last_of("\\/");
    start = start == std::string::npos ? 0 : start + 1;
    if (start == 0 && name.size() >= 2 && name[1] == ':')
        start = 2;
    std::string part;
    for (size_t i = start; i < name.size() && name[i] != '.'; ++i)
        part.push_back(upper(name[i]));
    if (kernel) {
        part = part.substr(0, DEVICE_NAME_MAX);
        part.erase(part.find_last_not_of(' ') + 1);
    }
    return part;
}

template <size_t N>
uint16_t listed(const DosDevice (&devices)[N], const std::string& part)
{
    for (const DosDevice& d : devices) {
        if (part == d.name)
            return d.word;
    }
    return 0;
}

bool is(uint16_t device, uint16_t kind) { return (device & kind) == kind; }

// What DOS's own handler shows before it waits for a key.
std::string question(uint8_t ah, uint8_t code)
{
    char text[96];
    if (ah & CRITICAL_NOT_A_DISK)
        std::snprintf(text, sizeof text, "Error %02Xh on a device: Abort, Retry, Ignore, Fail?", code);
    else
        std::snprintf(text, sizeof text, "Error %02Xh %s drive %c: Abort, Retry, Ignore, Fail?", code,
                      (ah & 1) ? "writing" : "reading", 'A' + DRIVE_C);
    return text;
}

} // namespace

uint16_t device_named(const MachineConfig& config, const std::string& dos_name)
{
    bool kernel = config.dos == Dos::kernel;
    std::string part = reduced(dos_name, kernel);
    if (part.empty() || part.size() > DEVICE_NAME_MAX)
        return 0;
    if (!kernel)
        return listed(DOSBOX_DEVICES, part);
    uint16_t device = listed(KERNEL_DEVICES, part);
    if (device != 0)
        return device;
    for (const std::string& driver : config.drivers) {
        if (part == reduced(driver, true))
            return DEVICE_WORD;
    }
    return 0;
}

// ---- the console -----------------------------------------------------------

void DosDevices::console_write(uint8_t ch)
{
    if (pc_.config().dos == Dos::kernel)
        return kernel_console_write(ch);
    if (ch == '\t') {
        do
            teletype_output(pc_, ' ');
        while (pc_.cursor_col() % 8 != 0);
    } else {
        teletype_output(pc_, ch);
    }
}

// A tab to the next multiple of eight of the kernel's own count.
void DosDevices::kernel_console_write(uint8_t ch)
{
    int count = 1;
    if (ch == '\t') {
        count = 8 - (console_column_ & 7);
        ch = ' ';
    }
    if (ch == '\r')
        console_column_ = 0;
    else if (ch == '\b')
        console_column_ = uint8_t(console_column_ - (console_column_ > 0));
    else if (ch != '\n' && ch != '\a')
        console_column_ = uint8_t(console_column_ + count);
    for (int i = 0; i < count; ++i)
        teletype_output(pc_, ch);
}

// ---- devices ---------------------------------------------------------------

// CON writes to the console and reads as its end, NUL takes everything.  A
// kernel's clock writes only whole records, and a read through a handle (in
// text mode) asks int 24h about a request of a bad length whatever the
// count, then gives the count; the kernel's other devices are not ready.
// DOSBox's take every write (the printer's and the ports' bytes kept in
// SimPC::device_output) and read as their end.
void DosDevices::transfer(uint16_t device, RegisterSet& r, bool write)
{
    bool kernel = pc_.config().dos == Dos::kernel;
    bool clock = is(device, DEVICE_CLOCK);
    bool other = !is(device, DEVICE_CONSOLE) && !is(device, DEVICE_NUL) && !clock;
    if (clock && !write) {
        critical_error(CRITICAL_DEVICE, CRITICAL_BAD_LENGTH);
        if (ending_ != Ending::none)
            return;
    }
    if (clock ? write && r.cx != CLOCK_RECORD_BYTES : other && kernel) {
        uint8_t code = clock ? CRITICAL_BAD_LENGTH : CRITICAL_NOT_READY;
        fail_critically(r, CRITICAL_DEVICE, code, kernel ? DOS_ERROR_INVALID_ACCESS : DOS_ERROR_ACCESS_DENIED);
        return;
    }
    RealAddress data = real_address(r.ds, r.dx);
    if (write && is(device, DEVICE_CONSOLE)) {
        for (char ch : bytes_at(pc_, data, r.cx))
            console_write(uint8_t(ch));
    }
    if (write && other)
        pc_.device_output += bytes_at(pc_, data, r.cx);
    if (!write && clock)
        put_bytes(pc_, data, std::string(r.cx, '\0'));
    succeed(r, write || clock ? r.cx : 0);
}

// ---- critical errors -------------------------------------------------------

// int 24h through its vector, AL the drive (0 for a device), DI the code,
// asked again while it answers "retry".
bool DosDevices::critical_error(uint8_t ah, uint8_t code)
{
    if (pc_.config().dos != Dos::kernel)
        return true;
    uint32_t vector = uint32_t(CRITICAL_ERROR_VECTOR) * 4;
    RealAddress handler = real_address(pc_.peek_word(vector + 2), pc_.peek_word(vector));
    for (int tries = 0; tries < CRITICAL_RETRIES_MAX; ++tries) {
        RegisterSet r = registers_cleared();
        r.ah = ah;
        r.al = (ah & CRITICAL_NOT_A_DISK) ? 0 : DRIVE_C;
        r.di = code;
        if (!pc_.call_routine(handler, r)) {
            ask_user(ah, code);
            return true;
        }
        switch (r.al) {
        case CRITICAL_IGNORE:
            return false;
        case CRITICAL_RETRY:
            continue;
        case CRITICAL_ABORT:
            ending_ = Ending::aborted;
            return true;
        default:
            return true;
        }
    }
    return true;
}

void DosDevices::fail_critically(RegisterSet& r, uint8_t ah, uint8_t code, uint16_t error)
{
    if (critical_error(ah, code))
        fail(r, error);
    else
        succeed(r, 0);
}

// DOS's own handler: its question on the screen, then it waits for a key,
// which a batch file never gives.
void DosDevices::ask_user(uint8_t ah, uint8_t code)
{
    pc_.asked_user = question(ah, code);
    for (char c : "\r\n" + pc_.asked_user)
        kernel_console_write(uint8_t(c));
    ending_ = Ending::waiting;
}

DosDevices::Ending DosDevices::take_ending()
{
    Ending ending = ending_;
    ending_ = Ending::none;
    return ending;
}

} // namespace sim
