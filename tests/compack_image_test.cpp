// The packer on the real DOS programs of this build (VIDPROBE_DOS_DIR, or
// build/dos; run by `make dosbox-test` after `make dos`): each image comes
// back byte for byte as the stub reads it, and VIDPROBE.COM carries its
// on-demand part (VIDPROBE.OND) packed behind its image, as the build packs it.
#include "packer/compack.h"

#include "tests/compack_stub_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes read_program(const std::string& file)
{
    const char* dir = std::getenv("VIDPROBE_DOS_DIR");
    std::string path = std::string(dir != nullptr ? dir : "build/dos") + "/" + file;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path << " (make dos first)";
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CompackDosImage : public testing::TestWithParam<const char*> {};

TEST_P(CompackDosImage, ComesBackByteForByte)
{
    Bytes image = read_program(GetParam());
    ASSERT_FALSE(image.empty());
    Bytes packed = compack::compress(image);
    compack_test::Unpacked u = compack_test::unpack(packed, image.size());
    EXPECT_EQ(u.image, image);
    EXPECT_EQ(u.bytes_read, packed.size());
}

INSTANTIATE_TEST_SUITE_P(Programs, CompackDosImage, testing::Values("VIDPROBE.OND", "SCRPLAY.COM", "HELLO.COM"),
                         [](const testing::TestParamInfo<const char*>& case_info) {
                             std::string name = case_info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(CompackDosImage, VidprobeComCarriesThePackedPart)
{
    Bytes com = read_program("VIDPROBE.COM");
    Bytes packed = read_program("VIDPROBE.lz");
    ASSERT_GT(com.size(), packed.size());
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), com.end() - long(packed.size())));
    Bytes part = read_program("VIDPROBE.OND");
    EXPECT_EQ(compack_test::unpack(packed, part.size()).image, part);
}

} // namespace
