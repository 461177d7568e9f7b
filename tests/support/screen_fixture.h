// A simulated colour PC for the text-screen library's tests, with texts
// and buffers placed in the program's data segment.
#ifndef VIDPROBE_TESTS_SCREEN_FIXTURE_H
#define VIDPROBE_TESTS_SCREEN_FIXTURE_H

#include "screen/geometry.h"
#include "screen/scr.h"
#include "screen/vid.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace testing_support {

// The bytes last from one test to the next; only pool_used says which part is taken. The texts
// taken since the last make_pc, each with its NUL, must together fit here.
inline PROGRAM_DATA char text_pool[4096];
inline PROGRAM_DATA SavedRegion test_regions[2];

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { make_pc(vga_machine()); }

    // A test may call this again for another adapter. Addresses that text() gave earlier are then
    // stale, because the pool starts over at its first byte.
    void make_pc(const sim::MachineConfig& config)
    {
        // Ends the old machine before the new one is built, so that two never exist at once.
        pc.reset();
        pc = std::make_unique<sim::SimPC>(config);
        pool_used = 0;
    }

    // Aims the library at colour video memory, as a program for a colour
    // adapter does first.
    void use_colour_video()
    {
        scr_set_video_segment(COLOUR_TEXT_SEGMENT);
        scr_select_target(0);
    }

    // Places a NUL-terminated copy in the pool and returns its real-mode address. Texts lie end to
    // end: "ab" then "c" go to offsets 0 and 3, leaving pool_used at 5.
    RealAddress text(const std::string& bytes)
    {
        char* at = text_pool + pool_used;
        std::memcpy(at, bytes.data(), bytes.size());
        at[bytes.size()] = '\0';
        pool_used += bytes.size() + 1;
        return real_address_of(at);
    }

    static constexpr uint32_t COLOUR_TEXT_BASE = uint32_t(COLOUR_TEXT_SEGMENT) << 4;

    uint8_t byte_at(uint16_t segment, uint32_t offset) const
    {
        return pc->peek((uint32_t(segment) << 4) + offset);
    }
    uint8_t video_char(int row, int col) const { return byte_at(COLOUR_TEXT_SEGMENT, uint32_t(row * ROW_BYTES + col * 2)); }
    uint8_t video_attr(int row, int col) const { return byte_at(COLOUR_TEXT_SEGMENT, uint32_t(row * ROW_BYTES + col * 2 + 1)); }
    // Asks the library where its shadow buffer is on every call, so a moved buffer is still read
    // correctly.
    uint8_t shadow(uint32_t offset) const
    {
        RealAddress s = scr_shadow_buffer();
        return pc->peek(sim::SimPC::linear(s) + offset);
    }
    std::string video_row(int row, int from, int count) const
    {
        std::string s;
        for (int c = from; c < from + count; ++c)
            s.push_back(char(video_char(row, c)));
        return s;
    }
    // Fills colour video memory with a pattern: character 'A' + (cell % 26),
    // attribute cell % 256.
    void fill_video_pattern()
    {
        // Character and attribute repeat together only after 3328 cells, so no two of these 2000
        // look alike: cell 300 holds 'O' with attribute 44.
        for (uint32_t cell = 0; cell < 2000; ++cell) {
            pc->poke(COLOUR_TEXT_BASE + cell * 2, uint8_t('A' + cell % 26));
            pc->poke(COLOUR_TEXT_BASE + cell * 2 + 1, uint8_t(cell));
        }
    }
    void put_video(int row, int col, uint8_t ch, uint8_t attr)
    {
        pc->poke(COLOUR_TEXT_BASE + uint32_t(row * ROW_BYTES + col * 2), ch);
        pc->poke(COLOUR_TEXT_BASE + uint32_t(row * ROW_BYTES + col * 2 + 1), attr);
    }

    std::unique_ptr<sim::SimPC> pc;
    size_t pool_used = 0;
};

} // namespace testing_support

#endif
