// Screen pictures (show-screen-dump --png): a screen drawn with the
// console font and Unifont, read back with libpng, pixel by pixel where a
// glyph or a colour is known.
#include "screen/geometry.h"
#include "tools/screen_png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <png.h>
#include <unistd.h>
#include <vector>

namespace {

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(uint32_t x, uint32_t y) const
    {
        size_t i = (size_t(y) * width + x) * 3;
        return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

class ScreenPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < SCREEN_CELLS; ++i) {
            page[2 * i] = ' ';
            page[2 * i + 1] = 0x07;
        }
        path = std::filesystem::temp_directory_path() /
               ("screen_png_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    }
    void TearDown() override { std::filesystem::remove(path); }

    void put(int row, int col, uint8_t ch, uint8_t attr)
    {
        page[row * ROW_BYTES + col * 2] = ch;
        page[row * ROW_BYTES + col * 2 + 1] = attr;
    }

    Picture draw(int rows, const tools::PictureSettings& settings)
    {
        std::string problem;
        EXPECT_TRUE(tools::write_screen_png(page, rows, settings, path.string(), problem)) << problem;
        Picture p;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
            return p;
        image.format = PNG_FORMAT_RGB;
        p.rgb.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) != 0) {
            p.width = image.width;
            p.height = image.height;
        }
        return p;
    }

    uint8_t page[SCREEN_BYTES];
    std::filesystem::path path;
};

TEST_F(ScreenPicture, IsEightBySixteenPixelsACell)
{
    Picture p = draw(SCREEN_ROWS, {});
    EXPECT_EQ(p.width, 640u);
    EXPECT_EQ(p.height, 400u);
    EXPECT_EQ(draw(6, {}).height, 96u);
}

TEST_F(ScreenPicture, ColoursComeFromTheAttribute)
{
    put(0, 0, 0xDB, 0x1F); // a full block, bright white on blue
    put(0, 1, ' ', 0x4E);  // a blank on red
    put(0, 2, ' ', 0x9E);  // blink bit set, a blue background
    put(0, 3, 'A', 0x0E);
    tools::PictureSettings blinking;
    Picture p = draw(1, blinking);
    ASSERT_EQ(p.height, 16u);
    EXPECT_EQ(p.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(p.at(7, 15), 0xFFFFFFu);
    EXPECT_EQ(p.at(8, 0), 0xAA0000u);
    EXPECT_EQ(p.at(16, 8), 0x0000AAu) << "bit 7 blinks: the background stays dark";
    // The VGA font's A: blank at the top, its crossbar lit across.
    EXPECT_EQ(p.at(24, 0), 0x000000u);
    EXPECT_EQ(p.at(24 + 1, 7), 0xFFFF55u);
    EXPECT_EQ(p.at(24 + 5, 7), 0xFFFF55u);

    tools::PictureSettings bright;
    bright.blink = false;
    EXPECT_EQ(draw(1, bright).at(16, 8), 0x5555FFu) << "bit 7 brightens the background";
}

TEST_F(ScreenPicture, Big5PairsAreOneGlyphOverTwoCells)
{
    put(0, 0, 0xA4, 0x0E); // 中, U+4E2D
    put(0, 1, 0xA4, 0x0E);
    put(1, 0, 0xF9, 0x0F); // ═, U+2550, a narrow glyph drawn over both cells
    put(1, 1, 0xF9, 0x0F);
    tools::PictureSettings big5;
    big5.big5 = true;
    Picture p = draw(2, big5);
    ASSERT_EQ(p.height, 32u);
    // Unifont's 中: the stroke down the middle at x = 7, the box's top
    // edge from x = 2 to 12 on row 4.
    EXPECT_EQ(p.at(7, 0), 0xFFFF55u);
    EXPECT_EQ(p.at(6, 0), 0x000000u);
    EXPECT_EQ(p.at(2, 4), 0xFFFF55u);
    EXPECT_EQ(p.at(12, 4), 0xFFFF55u);
    EXPECT_EQ(p.at(13, 4), 0x000000u);
    // ═'s two lines reach across all 16 pixels.
    for (uint32_t x : {0u, 7u, 8u, 15u}) {
        EXPECT_EQ(p.at(x, 16 + 6), 0xFFFFFFu) << x;
        EXPECT_EQ(p.at(x, 16 + 8), 0xFFFFFFu) << x;
        EXPECT_EQ(p.at(x, 16 + 7), 0x000000u) << x;
    }

    // Without Big5, each byte is its code page 437 glyph: ñ ñ, nothing at
    // x = 7 on the top row.
    EXPECT_EQ(draw(2, {}).at(7, 0), 0x000000u);
}

TEST_F(ScreenPicture, AFontThatCannotBeReadIsSaid)
{
    tools::PictureSettings missing;
    missing.font = "/nonexistent/font.psf";
    std::string problem;
    EXPECT_FALSE(tools::write_screen_png(page, 1, missing, path.string(), problem));
    EXPECT_NE(problem.find("/nonexistent/font.psf"), std::string::npos) << problem;
}

} // namespace
