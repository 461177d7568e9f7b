#include "sim/dos_devices.h"

namespace sim {

namespace {

constexpr size_t DEVICE_NAME_MAX = 8;

const char* const DOSBOX_DEVICES[] = {"CON", "NUL", "PRN", "LPT1", "AUX", "COM1", "COM2"};
const char* const KERNEL_DEVICES[] = {"NUL",  "CON",  "PRN",  "AUX",  "LPT1", "LPT2",
                                      "LPT3", "COM1", "COM2", "COM3", "COM4", "CLOCK$"};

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

} // namespace

std::string device_named(const MachineConfig& config, const std::string& dos_name)
{
    bool kernel = config.dos == Dos::kernel;
    std::string part = reduced(dos_name, kernel);
    if (part.empty() || part.size() > DEVICE_NAME_MAX)
        return "";
    if (!kernel) {
        for (const char* device : DOSBOX_DEVICES) {
            if (part == device)
                return part;
        }
        return "";
    }
    for (const char* device : KERNEL_DEVICES) {
        if (part == device)
            return part;
    }
    for (const std::string& driver : config.drivers) {
        if (part == reduced(driver, true))
            return part;
    }
    return "";
}

DeviceKind device_kind(const std::string& device)
{
    if (device == "CON")
        return DeviceKind::console;
    if (device == "NUL")
        return DeviceKind::null;
    if (device == "CLOCK$")
        return DeviceKind::clock;
    return DeviceKind::other;
}

uint16_t device_information(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::console:
        return 0x80D3; // console input and output
    case DeviceKind::null:
        return 0x80C4;
    case DeviceKind::clock:
        return 0x80C8;
    default:
        return 0x80C0;
    }
}

} // namespace sim
