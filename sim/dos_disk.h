// Drive C: of the simulated DOS: the configured host folder, each DOS file
// a host file, so that every failure shows as DOS shows it (a missing file
// or folder, a name taken, a full disk that takes fewer bytes than asked).
// A write-protected disk refuses every write as its driver would, with a
// critical error; a failing one refuses the write it fails at and the
// disk_write_faults - 1 after it with write faults (MachineConfig).
//
// A DOS kernel keeps the size of a file that is being written in the open
// file's own entry, and writes it to the directory entry only when a
// handle on the file is closed or committed; an open of the name reads the
// directory entry.  On a kernel, so, a file opened while another open of
// it has written since its last close or commit sees the size it had then,
// for its seeks from the end and its reads.  DOSBox's DOS opens the host
// file as it is.
#ifndef VIDPROBE_SIM_DOS_DISK_H
#define VIDPROBE_SIM_DOS_DISK_H

#include "sim/dos_tables.h"
#include "sim/sim_pc.h"

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>

namespace sim {

// What a disk call gives: 0 when it worked, else DOS's error code for the
// call.  A critical error (int 24h's AH, never 0, and the drive's error
// code) is asked about first.
struct DiskResult {
    uint16_t error = 0;
    uint8_t critical_ah = 0;
    uint8_t critical_code = 0;
};

class DosDisk {
public:
    explicit DosDisk(const MachineConfig& config) : config_(config) {}

    // A file of the DOS name opened for AL of function 3Dh (0 read, 1 write,
    // 2 both), or created empty (only when no file has the name: new_only).
    DiskResult open(const std::string& name, uint8_t access, int& fd);
    DiskResult create(const std::string& name, bool new_only, int& fd);
    // As the shell creates the file of "> NAME": none of the program's writes.
    DiskResult shell_create(const std::string& name, int& fd);
    DiskResult close(int fd);
    // The file's size written to its directory entry, as closing one of
    // several handles on it does.
    DiskResult commit(int fd);
    // All of `bytes` unless the file ends first: `bytes` keeps what was read.
    DiskResult read(int fd, std::string& bytes);
    // The bytes the disk took in `written`: fewer than given when it is
    // full.  No bytes cut the file at the position.
    DiskResult write(int fd, const std::string& bytes, uint16_t& written);
    DiskResult remove(const std::string& name);
    DiskResult rename(const std::string& from, const std::string& to);
    // Function 43h's CX for the name.
    DiskResult attributes(const std::string& name, uint16_t& attributes);
    // Function 42h: the position moved by `distance` from SEEK_FROM_*.
    DiskResult seek(int fd, uint8_t from, int32_t distance, uint32_t& position);
    // Function 5700h: the file's last change, DOS's time and date words.
    DiskResult file_time(int fd, uint16_t& time, uint16_t& date);

private:
    std::string host_path(const std::string& name) const;
    DiskResult open_host(const std::string& name, int flags, int& fd);
    DiskResult refused_write();
    // A kernel's directory entries, as above.
    using HostFile = std::pair<dev_t, ino_t>;
    bool kernel() const { return config_.dos == Dos::kernel; }
    void entry_goes_stale(int fd);
    void open_sees_entry(int fd);
    void open_file_wrote(int fd, bool cut);

    const MachineConfig& config_;
    int writes_ = 0;                           // for MachineConfig::disk_fails_at
    std::map<HostFile, uint32_t> entry_sizes_; // files written since their last close or commit: the entry's size
    std::map<int, uint32_t> seen_sizes_;       // open files that read such an entry: the size they see
};

} // namespace sim

#endif
