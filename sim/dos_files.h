// The simulated DOS's handles and its file functions: open, create, create
// new, read, write, close, duplicate, delete, rename, attributes and device
// words.
//
// A process's handles: 0 to 2 its standard input, output and error, on the
// console unless the configuration sends output to a file (to be kept for
// the tests, or on the disk as "> NAME" opens it) or errors to the tests;
// 3 and 4 closed; from 5 on its files and devices, and duplicates of any
// handle, which share its file and position.  The standard handles are
// only written and asked about: a read or a close of one is refused as a
// bad handle; a duplicate of one is closed as any handle.  Closing one of
// several handles on a file commits the file (DosDisk::commit).
#ifndef VIDPROBE_SIM_DOS_FILES_H
#define VIDPROBE_SIM_DOS_FILES_H

#include "sim/dos_devices.h"
#include "sim/dos_disk.h"
#include "sim/dos_tables.h"
#include "sim/sim_pc.h"

#include <cstdint>

namespace sim {

class DosFiles {
public:
    DosFiles(SimPC& pc, DosDevices& devices);
    ~DosFiles();
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    void open(RegisterSet& r);
    void create(RegisterSet& r, bool new_only);
    void close(RegisterSet& r);
    void duplicate(RegisterSet& r);
    void read(RegisterSet& r);
    void write(RegisterSet& r);
    void remove(RegisterSet& r);
    void rename(RegisterSet& r);
    void attributes(RegisterSet& r);
    void ioctl(RegisterSet& r);
    void seek(RegisterSet& r);
    void file_time(RegisterSet& r);

private:
    enum class Kind {
        closed,
        console,
        output_file, // standard output redirected to a file (MachineConfig::stdout_sink)
        error_sink,  // standard error kept for the tests (MachineConfig::stderr_sink)
        device,
        file,        // a host file of the disk
    };
    struct Handle {
        Kind kind = Kind::closed;
        uint16_t device = 0; // a device's device word
        int fd = -1;
    };

    // The open handle of that number, or none; one on a host file only.
    Handle* open_handle(uint16_t number);
    Handle* file_handle(uint16_t number);
    // The first free handle from FIRST_FILE_HANDLE on, given to `opened`, AX
    // its number; false when none is free (the call failed so).
    bool take_handle(RegisterSet& r, const Handle& opened);
    // Takes the handle off its file, which is closed when no other handle
    // has it, and committed otherwise.
    DiskResult release(Handle& handle);
    bool file_open(int fd) const;
    void open_stdout(const std::string& name);
    // Open and create: a device's name opens the device, a file's the file.
    void open_name(RegisterSet& r, bool create, bool new_only);
    bool opened_device(RegisterSet& r, const std::string& name);
    bool kernel_refuses_name(const std::string& name) const;
    void answer(RegisterSet& r, const DiskResult& result, uint16_t ax);
    void write_standard(const Handle& handle, const std::string& bytes);

    SimPC& pc_;
    DosDevices& devices_;
    DosDisk disk_;
    Handle handles_[HANDLES_MAX];
};

} // namespace sim

#endif
