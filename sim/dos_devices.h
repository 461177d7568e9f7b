// The character devices of the simulated PC's DOS: which names DOS takes
// for one, and how each answers.
//
// DOS looks a name up among its devices by the name's last part up to its
// extension, in any letter case and whatever the folder and the extension
// ("SUB\NUL.CAP" is NUL).  DOSBox's DOS knows CON, NUL and LPT1 (PRN),
// and the serial ports it sets up, COM1 and COM2 (AUX).  A DOS kernel's
// chain holds NUL, CON, PRN, AUX, LPT1-LPT3, COM1-COM4 and CLOCK$ (FreeDOS
// kernel/io.asm and kernel/kernel.asm), then the devices that drivers
// installed.  It compares the name's first eight characters with the
// device's name padded with blanks, so that blanks after the name still
// name the device ("CON ", "CON .CAP") and blanks inside it do not ("C O N"
// is a file); a colon after the name makes it no device's and no file's
// ("CON:"; FreeDOS kernel/dosfns.c, IsDevice; MS-DOS 4.0 FCB.ASM's
// NameTrans keeps the blanks too).
#ifndef VIDPROBE_SIM_DOS_DEVICES_H
#define VIDPROBE_SIM_DOS_DEVICES_H

#include "sim/sim_pc.h"

#include <cstdint>
#include <string>

namespace sim {

enum class DeviceKind { console, null, clock, other };

// The device a DOS file name names (its name in upper case), or "".
std::string device_named(const MachineConfig& config, const std::string& dos_name);

DeviceKind device_kind(const std::string& device);

// DX of IOCTL 4400h on a handle of the device.
uint16_t device_information(DeviceKind kind);

// The clock moves its date and time in records of six bytes; a transfer of
// any other length fails with "bad request length" (FreeDOS kernel/sysclk.c,
// clk_driver: E_LENGTH).
constexpr uint16_t CLOCK_RECORD_BYTES = 6;
constexpr uint8_t CLOCK_BAD_LENGTH = 0x05;

} // namespace sim

#endif
