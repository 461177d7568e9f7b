// The DOS programs' files on a FAT floppy image (mkfs.fat, mtools) mounted
// as A:, where DOS itself keeps the names (8.3), the attributes and the
// free room: DOSBox's folder drive C: shows no attributes and never fills.
// The same batch files run on DOSBox and on DOSBox-X; each scenario sets up
// the session's folder, its image and its lines, and checks afterwards the
// status and the one line on standard error of every row, and every file
// of the image, byte for byte, the read-only attribute too.
#ifndef VIDPROBE_TESTS_DOSBOX_FAT_DISK_H
#define VIDPROBE_TESTS_DOSBOX_FAT_DISK_H

#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace fat_disk {

struct Scenario {
    const char* name; // a test's name
    void (*set_up)(dosbox::Session& s); // the image, the programs, the batch lines
    void (*expect)(const dosbox::Session& s);
};

inline void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

// An old capture and an old dump on a disk with 6 KiB free: writing them
// again fails, and leaves them as they were and no temporary file.
extern const Scenario FULL_DISK;

// The user's files: read-only ones (a capture, a dump) are kept, with
// EXIT_CANT_CREATE; files and names that a temporary file could take
// (KEEP.$$$, KEEP.$$0; PC.$$$X, which DOS takes as PC.$$$) are never
// written but as the file asked for.
extern const Scenario USERS_FILES;

// VIDPROBE's output redirected onto a full disk: the same exit status and
// the same screen as with it redirected to a file that takes it all.
extern const Scenario FULL_OUTPUT;

// Every scenario above, for each emulator's suite, and a test's name for one.
extern const std::vector<Scenario> SCENARIOS;
inline std::string scenario_name(const ::testing::TestParamInfo<Scenario>& p) { return p.param.name; }

// Sets the scenario up in the session (its emulator, machine and fresh
// folder given), runs it and checks it; the folder is removed when all
// held.
void run(dosbox::Session& s, const Scenario& scenario);

} // namespace fat_disk

#endif
