// The FAT image scenarios of the DOSBox tests (tests/support/fat_disk.h) on
// DOSBox-X, whose FAT driver is another DOS's: a real full disk, read-only
// files, and the names DOS gives the files.
#include "tests/support/fat_disk.h"

#include <gtest/gtest.h>

namespace {

class FatDiskOnDosboxX : public ::testing::TestWithParam<fat_disk::Scenario> {};

TEST_P(FatDiskOnDosboxX, GivesTheStatusesTheLinesAndTheFiles)
{
    dosbox::Session s;
    s.emulator = dosbox::Emulator::dosbox_x;
    s.machine = "vgaonly";
    s.timeout_seconds = 60;
    s.folder = dosbox::fresh_folder(std::string("x-fat-") + GetParam().name);
    fat_disk::run(s, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FatDiskOnDosboxX, ::testing::ValuesIn(fat_disk::SCENARIOS), fat_disk::scenario_name);

} // namespace
