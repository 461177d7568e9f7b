// Random routines of the script player's table (all but dump, which writes
// a file) with random arguments on random targets: no routine may reach
// memory outside the screen it works on.  Each byte written (by the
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
#include "tests/support/screen_fixture.h"

#include "player/routines.h"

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

    // Random bytes, some high, as a text in the program's data; its length
    // in `length`.
    RealAddress random_text(Fuzz& f, int& length)
    {
        std::string bytes;
        size_t n = f.pick(12);
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(char(f.pick(3) == 0 ? 0xA0 + f.pick(0x5F) : 0x20 + f.pick(0x60)));
        if (pool_used > 3000)
            pool_used = 0;
        length = int(n);
        return text(bytes);
    }

    void one_call(Fuzz& f)
    {
        int length = 0;
        RealAddress t = random_text(f, length);
        RealAddress region = real_address_of(&test_regions[f.pick(2)]);
        // Regions with random headers too, so the restores see any width.
        if (f.pick(4) == 0) {
            SavedRegion& r = test_regions[f.pick(2)];
            r.width = uint8_t(f.pick(256));
            r.height = uint8_t(f.pick(256));
        }
        set_areas(region, {t});
        const Routine& routine = *fuzzed[f.pick(uint32_t(fuzzed.size()))];
        Arg args[ARGS_MAX] = {};
        std::ostringstream name;
        name << routine.name << " (";
        std::istringstream arg_names(routine.args);
        int n = 0;
        for (std::string arg_name; arg_names >> arg_name; ++n) {
            args[n] = argument(f, routine.name, arg_name, t, region);
            args[n].length = length;
            name << (n > 0 ? ", " : "") << (args[n].kind == ARG_NUMBER ? std::to_string(args[n].number) : arg_name);
        }
        name << ")";
        last_call = name.str();
        size_t calls_before = pc->calls.size();
        routine.call(args);
        for (size_t i = calls_before; i < pc->calls.size(); ++i)
            check_write_string(pc->calls[i].in);
    }

    void check_write_string(const RegisterSet& in)
    {
        if (in.ah != 0x13)
            return;
        int end = in.dh * 80 + in.dl + in.cx;
        if (end >= 2000 && violations++ < 5)
            ADD_FAILURE() << "a write string to the last cell by " << last_call;
    }

    // Every routine but those that write a file (a file name among their arguments).
    static std::vector<const Routine*> fuzzed_routines()
    {
        std::vector<const Routine*> routines;
        for (int i = 0; i < ROUTINE_COUNT; ++i) {
            bool writes_file = false;
            std::istringstream arg_names(ROUTINES[i].args);
            for (std::string arg_name; arg_names >> arg_name;)
                writes_file = writes_file || routine_arg_kind(arg_name.c_str()) == ARG_WORD;
            if (!writes_file)
                routines.push_back(&ROUTINES[i]);
        }
        return routines;
    }
    const std::vector<const Routine*> fuzzed = fuzzed_routines();

    // An argument of the kind its name gives, from a range that suits it.
    static Arg argument(Fuzz& f, const std::string& routine, const std::string& name, RealAddress t,
                        RealAddress region)
    {
        Arg a{};
        a.kind = routine_arg_kind(name.c_str());
        if (a.kind == ARG_TEXT)
            a.address = t;
        else if (a.kind == ARG_REGION)
            a.address = region;
        else
            a.number = number(f, routine, name);
        return a;
    }

    static int32_t number(Fuzz& f, const std::string& routine, const std::string& name)
    {
        if (name == "segment")
            return f.segment();
        if (name == "offset")
            return f.offset();
        if (name == "length" || name == "count" || name == "pos")
            return f.count();
        if (name == "attr" || name == "byte" || name == "reg")
            return int32_t(f.pick(256));
        if (name == "flag")
            return int32_t(f.pick(3));
        if (routine == "vid_bios_write_block" && name == "width") // a block of up to 100 x 40
            return int32_t(f.pick(100));
        if (name == "rows")
            return int32_t(f.pick(40));
        return f.position(); // rows, columns, widths and heights, cursor lines, the probe's value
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
            // The player's own error lines (a text position past its
            // text's end) go aside, not onto the screen.
            sim::MachineConfig m = f.pick(3) == 0 ? mga_machine() : vga_machine();
            m.stderr_captured = true;
            make_pc(m);
            watch();
            if (f.pick(2) == 0)
                use_colour_video();
        }
        one_call(f);
    }
    EXPECT_EQ(violations, 0) << "seed " << seed;
}

} // namespace
