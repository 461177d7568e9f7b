// Random routines with random arguments on random targets: no routine may
// reach memory outside the screen it works on.  Each byte written (by the
// routine or by the firmware for it) must lie in one of: the 4000 bytes of
// video memory at the library's video segment, the shadow screen, the 4000
// bytes from the direct target, the adapter's own text page (which the
// firmware writes), the BIOS data area, or the caller's SavedRegion.  Each
// byte read must lie there too, or in a text argument's segment.  Nor may
// any routine hand the BIOS a write string that reaches the screen's last
// cell, which would scroll the screen (the texts here hold no control codes).
//
// VIDPROBE_FUZZ_ITERATIONS and VIDPROBE_FUZZ_SEED change the run (make fuzz
// runs it long).
#include "screen_fixture.h"

#include <cstdlib>
#include <random>
#include <sstream>

using namespace testing_support;

namespace {

// 4000 bytes (or `bytes`) from seg:off, in 16-bit offset arithmetic.
struct Area {
    uint16_t segment;
    uint16_t offset;
    uint32_t bytes;

    bool holds(uint32_t linear) const
    {
        uint32_t rel = (linear - (uint32_t(segment) << 4)) & (sim::MEMORY_BYTES - 1);
        if (rel >= 0x10000)
            return false;
        return uint16_t(rel - offset) < bytes;
    }
};

class Fuzz {
public:
    explicit Fuzz(uint64_t seed) : rng_(seed) {}

    int16_t position()
    {
        switch (pick(6)) {
        case 0: return int16_t(between(-3, 27));
        case 1: return int16_t(between(-3, 83));
        case 2: return int16_t(between(-32768, 32767));
        case 3: return int16_t(between(-200, 300));
        default: {
            const int16_t edges[] = {0, 1, 23, 24, 25, 78, 79, 80, -1, -2, 32767, -32768};
            return edges[pick(sizeof edges / sizeof *edges)];
        }
        }
    }
    uint16_t count()
    {
        switch (pick(4)) {
        case 0: return uint16_t(between(0, 90));
        case 1: return uint16_t(between(0, 65535));
        case 2: return uint16_t(between(1990, 2010));
        default: return uint16_t(between(0, 4));
        }
    }
    uint16_t segment()
    {
        const uint16_t segments[] = {0xB800, 0xB000, 0xB800, 0x3000, 0xFFFF, 0x0000, 0x9F00};
        return segments[pick(sizeof segments / sizeof *segments)];
    }
    uint16_t offset() { return pick(3) == 0 ? uint16_t(between(0, 65535)) : uint16_t(between(0, 3)) * 0x0F80; }
    uint32_t pick(uint32_t n) { return uint32_t(rng_() % n); }
    long between(long low, long high) { return low + long(rng_() % uint64_t(high - low + 1)); }
    std::mt19937_64& rng() { return rng_; }

private:
    std::mt19937_64 rng_;
};

class ScreenFuzz : public ScreenTest {
protected:
    std::vector<Area> allowed;
    std::vector<Area> readable;
    std::string last_call;
    int violations = 0;

    void watch()
    {
        pc->memory_watch = [this](uint32_t linear, bool write) {
            const std::vector<Area>& areas = write ? allowed : readable;
            for (const Area& a : areas)
                if (a.holds(linear))
                    return;
            if (violations++ < 5)
                ADD_FAILURE() << (write ? "write" : "read") << " at " << std::hex << linear << " by " << last_call;
        };
    }

    void set_areas(RealAddress region, std::vector<RealAddress> texts)
    {
        RealAddress shadow = scr_shadow_buffer();
        RealAddress direct = vid_direct_target();
        allowed = {
            {scr_video_segment(), 0, SCREEN_BYTES},
            {shadow.segment, shadow.offset, SCREEN_BYTES},
            {direct.segment, direct.offset, SCREEN_BYTES},
            {pc->video_segment(), 0, SCREEN_BYTES},
            {0x0040, 0, 0x100},
            {region.segment, region.offset, SAVED_REGION_MAX_BYTES},
        };
        readable = allowed;
        for (RealAddress t : texts)
            readable.push_back({t.segment, 0, 0x10000});
    }

    // Random bytes, some high, as a text in the program's data.
    RealAddress random_text(Fuzz& f)
    {
        std::string bytes;
        size_t n = f.pick(12);
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(char(f.pick(3) == 0 ? 0xA0 + f.pick(0x5F) : 0x20 + f.pick(0x60)));
        if (pool_used > 3000)
            pool_used = 0;
        return text(bytes);
    }

    void one_call(Fuzz& f)
    {
        RealAddress t = random_text(f);
        RealAddress region = real_address_of(&test_regions[f.pick(2)]);
        // Regions with random headers too, so the restores see any width.
        if (f.pick(4) == 0) {
            SavedRegion& r = test_regions[f.pick(2)];
            r.width = uint8_t(f.pick(256));
            r.height = uint8_t(f.pick(256));
        }
        set_areas(region, {t});
        std::ostringstream name;
        int16_t a = f.position(), b = f.position(), c = f.position(), d = f.position();
        uint16_t n = f.count(), attr = uint16_t(f.pick(256));
        uint32_t routine = f.pick(27);
        name << "routine " << routine << " (" << a << ", " << b << ", " << c << ", " << d << ", " << n << ")";
        last_call = name.str();
        size_t calls_before = pc->calls.size();
        play(routine, f, t, region, a, b, c, d, n, attr);
        for (size_t i = calls_before; i < pc->calls.size(); ++i)
            check_write_string(pc->calls[i].in);
    }

    void check_write_string(const RegisterSet& in)
    {
        if (high_byte(in.ax) != 0x13)
            return;
        int end = high_byte(in.dx) * 80 + low_byte(in.dx) + in.cx;
        if (end >= 2000 && violations++ < 5)
            ADD_FAILURE() << "a write string to the last cell by " << last_call;
    }

    void play(uint32_t routine, Fuzz& f, RealAddress t, RealAddress region, int16_t a, int16_t b, int16_t c, int16_t d,
              uint16_t n, uint16_t attr)
    {
        switch (routine) {
        case 0: vid_direct_write(t, a, b, n, attr); break;
        case 1: vid_direct_clear(a, b, c, d, attr); break;
        case 2: vid_bios_write(t, a, b, n, attr); break;
        case 3: vid_bios_write_block(t, a, b, uint16_t(f.pick(100)), uint16_t(f.pick(40)), attr); break;
        case 4: vid_recolor_run(a, b, n, attr); break;
        case 5: vid_save_region(region, a, b, c, d); break;
        case 6: vid_bios_restore_region(region, a, b); break;
        case 7: vid_direct_restore_region(region, a, b); break;
        case 8: scr_fill_attr(a, b, c, d, attr); break;
        case 9: scr_attr_box(a, b, c, d, attr); break;
        case 10: scr_write(t, a, b, n, attr); break;
        case 11: scr_write_str(t, a, b, attr); break;
        case 12: scr_clear_window(a, b, c, d, attr); break;
        case 13: scr_clear_screen(); break;
        case 14: scr_cell_class(a, b); break;
        case 15: scr_set_attr_probe(f.position()); scr_cell_class(a, b); break;
        case 16: scr_repair_edges(a, b, c, int16_t(f.between(-5, 40))); break;
        case 17: scr_frame(a, b, c, d, attr); break;
        case 18: scr_frame(int16_t(f.between(0, 24)), int16_t(f.between(0, 78)), int16_t(f.between(0, 24)),
                           int16_t(f.between(0, 78)), attr);
            break;
        case 19: scr_capture(); break;
        case 20: scr_present(); break;
        case 21: scr_cursor_move(a, b); break;
        case 22: scr_text_byte_class(t, n); break;
        case 23: vid_set_direct_target(f.segment(), f.offset()); break;
        case 24: scr_set_video_segment(f.segment()); break;
        case 25: scr_select_target(uint16_t(f.pick(3))); break;
        default: scr_cursor_shape_or_default(a, b); break;
        }
    }
};

long environment_number(const char* name, long otherwise)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 0) : otherwise;
}

TEST_F(ScreenFuzz, NoRoutineReachesOutsideItsScreen)
{
    long iterations = environment_number("VIDPROBE_FUZZ_ITERATIONS", 3000);
    uint64_t seed = uint64_t(environment_number("VIDPROBE_FUZZ_SEED", 1994));
    Fuzz f(seed);
    for (long i = 0; i < iterations && violations == 0; ++i) {
        if (i % 60 == 0) {
            make_pc(f.pick(3) == 0 ? mga_machine() : vga_machine());
            watch();
            if (f.pick(2) == 0)
                use_colour_video();
        }
        one_call(f);
    }
    EXPECT_EQ(violations, 0) << "seed " << seed;
}

} // namespace
