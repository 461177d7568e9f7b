// The simulated DOS's character devices, its console and its critical
// errors (int 24h).
//
// DOS takes a name for a device by its last part up to the extension, in
// any letter case, whatever the folder ("SUB\NUL.CAP" is NUL).  A kernel
// compares the part's first eight characters with the device's name padded
// with blanks: blanks after the name still name the device ("CON .CAP"),
// blanks inside it do not ("C O N" is a file), and a colon after it names
// no device and no file ("CON:"; FreeDOS kernel/dosfns.c, IsDevice).  Its
// devices are its own (sim/dos_tables.h) and those drivers installed.
//
// Where DOSes differ (MachineConfig::dos):
//   - DOSBox's console expands a tab to the cursor's next multiple of eight
//     columns; a kernel's to that of its own count of the console's column,
//     which a CR sets to 0, a backspace takes one back, a line feed and a
//     bell leave, and every other character moves on (FreeDOS
//     kernel/chario.c; MS-DOS 4.0 CPMIO2.ASM, CARPOS).
//   - A kernel asks int 24h about a critical error, through its vector
//     (FreeDOS kernel/error.c); DOSBox's DOS asks nothing and fails the call.
#ifndef VIDPROBE_SIM_DOS_DEVICES_H
#define VIDPROBE_SIM_DOS_DEVICES_H

#include "sim/dos_tables.h"
#include "sim/sim_pc.h"

#include <cstdint>
#include <string>

namespace sim {

// The device word of the device that a DOS file name names; 0 when it
// names none.
uint16_t device_named(const MachineConfig& config, const std::string& dos_name);

class DosDevices {
public:
    explicit DosDevices(SimPC& pc) : pc_(pc) {}

    // One byte to the console, through the BIOS teletype.
    void console_write(uint8_t ch);
    // A read or write (DOS_READ, DOS_WRITE) on a handle of the device of
    // that device word.
    void transfer(uint16_t device, RegisterSet& r, bool write);

    // A critical error: AH as int 24h takes it, the drive's error code.
    // True when the call is to fail; false when it is to go on as if it had
    // worked (the handler answered "ignore").  An "abort", or DOS's own
    // handler asking the user, fails it and leaves the program's end to
    // the call's dispatch (take_ending), once the call has unwound.
    bool critical_error(uint8_t ah, uint8_t code);
    // The same, and the call's answer: `error` when it fails.
    void fail_critically(RegisterSet& r, uint8_t ah, uint8_t code, uint16_t error);

    // How the program ends after the call that met a critical error.
    enum class Ending {
        none,    // it goes on
        aborted, // the handler answered "abort": status 0
        waiting, // DOS waits for the user's answer (SimPC::asked_user)
    };
    Ending take_ending();

private:
    void kernel_console_write(uint8_t ch);
    void ask_user(uint8_t ah, uint8_t code);

    SimPC& pc_;
    uint8_t console_column_ = 0; // a kernel's count
    Ending ending_ = Ending::none;
};

} // namespace sim

#endif
