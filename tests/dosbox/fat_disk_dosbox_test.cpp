// VPCAPT.COM, SCRPLAY.COM and VIDPROBE.COM with their files on a FAT floppy
// image in DOSBox (tests/support/fat_disk.h): a real full disk, read-only
// files, and the names DOS gives the files.
#include "tests/support/fat_disk.h"

#include <gtest/gtest.h>

namespace {

class FatDiskOnDosbox : public ::testing::TestWithParam<fat_disk::Scenario> {};

TEST_P(FatDiskOnDosbox, GivesTheStatusesTheLinesAndTheFiles)
{
    dosbox::Session s;
    s.machine = "vgaonly";
    s.folder = dosbox::fresh_folder(std::string("fat-") + GetParam().name);
    fat_disk::run(s, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FatDiskOnDosbox, ::testing::ValuesIn(fat_disk::SCENARIOS), fat_disk::scenario_name);

} // namespace
