// VPCAPT.COM, SCRPLAY.COM and VIDPROBE.COM with their files on a FAT floppy
// image in DOSBox (tests/dosbox/fat_disk.h): a real full disk, read-only
// files, and the names DOS gives the files.
#include "tests/dosbox/fat_disk.h"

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

INSTANTIATE_TEST_SUITE_P(Scenarios, FatDiskOnDosbox,
                         ::testing::Values(fat_disk::FULL_DISK, fat_disk::USERS_FILES, fat_disk::FULL_OUTPUT),
                         [](const ::testing::TestParamInfo<fat_disk::Scenario>& p) { return std::string(p.param.name); });

} // namespace
