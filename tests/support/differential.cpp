/*
 * Runs a program on a simulated PC built for that run alone, and gathers what it left behind into
 * a SimRun. The difference functions put such a result beside a real machine's and describe a
 * mismatch in text for a failure message. They read a screen as rows of character and attribute
 * byte pairs, with the cursor's row and column after the last row.
 */
#include "screen/geometry.h"
#include "tests/support/differential.h"

#include "app/vidprobe.h"
#include "player/player.h"
#include "runtime/console.h"
#include "tools/host_start.h"

#include <algorithm>
#include <cstdio>

namespace differential {

namespace fs = std::filesystem;

namespace {

SimRun run_on(const sim::MachineConfig& config, ProgramMain program, const std::string& tail)
{
    sim::SimPC pc(config);
    SimRun r;
    r.status = host_start_tail(pc, program, tail);
    r.output = pc.redirected_output;
    r.screen = pc.screen_and_cursor();
    r.chinese_requests = pc.chinese_requests;
    return r;
}

std::string hex(uint8_t v)
{
    char s[4];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

// One row of a screen: its characters, or its attributes in hexadecimal.
std::string row_text(const std::string& screen, int row, bool attributes)
{
    std::string out;
    for (int col = 0; col < 80; ++col) {
        // With rows of 160 bytes, the attribute at row 2, column 3 is byte 2 * 160 + 3 * 2 + 1 =
        // 327. A byte past the end of a short screen reads as '?', which the attribute view shows
        // as 3F.
        size_t at = size_t(row * ROW_BYTES + col * 2 + (attributes ? 1 : 0));
        uint8_t b = at < screen.size() ? uint8_t(screen[at]) : uint8_t('?');
        out += attributes ? hex(b) : std::string(1, b >= 0x20 && b < 0x7F ? char(b) : '.');
    }
    return out;
}

} // namespace

SimRun simulate_vidprobe(const sim::MachineConfig& config, const std::string& tail)
{
    return run_on(config, vidprobe_program, tail);
}

SimRun play_script(sim::MachineConfig config, const fs::path& folder)
{
    config.stdout_redirected = true;
    config.stderr_captured = true;
    config.directory = folder.string();
    // The tail keeps its leading space, as DOS passes a command tail.
    return run_on(config, scrplay_program, " SCRIPT.SCR");
}

std::vector<fs::path> library_scripts()
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(VIDPROBE_SOURCE_DIR) / "tests/scripts"))
        if (e.path().extension() == ".scr")
            found.push_back(e.path());
    // A directory is iterated in no specified order; sorting gives the same list on each run.
    std::sort(found.begin(), found.end());
    return found;
}

std::string script_for_segment(const std::string& text, uint16_t segment)
{
    std::string out = text;
    if (segment == COLOUR_TEXT_SEGMENT)
        return out;
    char name[8];
    // Four digits keep the new name as long as the old, so the search can resume 6 characters on:
    // segment B000h turns 0xB800 into 0xB000.
    std::snprintf(name, sizeof name, "0x%04X", segment);
    for (size_t at = out.find("0xB800"); at != std::string::npos; at = out.find("0xB800", at + 6))
        out.replace(at, 6, name);
    return out;
}

std::string screen_difference(const std::string& machine, const std::string& machine_screen,
                              const std::string& sim_screen)
{
    std::string out;
    std::string label = machine + ":";
    label.resize(std::max<size_t>(label.size(), 10), ' ');
    for (int row = 0; row < 25; ++row) {
        // substr throws when a row starts past the end, so both screens must reach at least the
        // start of row 24.
        if (machine_screen.substr(size_t(row) * ROW_BYTES, ROW_BYTES) == sim_screen.substr(size_t(row) * ROW_BYTES, ROW_BYTES))
            continue;
        // Attributes are shown only when the rows print the same characters: 07h against 70h under
        // one letter appears as 07 and 70.
        bool chars = row_text(machine_screen, row, false) != row_text(sim_screen, row, false);
        out += "row " + std::to_string(row) + (chars ? "" : " (attributes)") + "\n  " + label +
               row_text(machine_screen, row, !chars) + "\n  simulated: " + row_text(sim_screen, row, !chars) + "\n";
    }
    auto cursor = [](const std::string& s) {
        return s.size() >= SCREEN_BYTES + 2
                   ? std::to_string(uint8_t(s[SCREEN_BYTES])) + "," + std::to_string(uint8_t(s[SCREEN_BYTES + 1]))
                   : std::string("none");
    };
    if (cursor(machine_screen) != cursor(sim_screen))
        out += "cursor " + machine + " " + cursor(machine_screen) + ", simulated " + cursor(sim_screen) + "\n";
    return out;
}

std::string dump_difference(const std::string& machine, const std::string& machine_dump, const std::string& sim_dump)
{
    // The loop below indexes both dumps by the machine's length, so unequal sizes have to end
    // here.
    if (machine_dump.size() != sim_dump.size())
        return "sizes " + std::to_string(machine_dump.size()) + " and " + std::to_string(sim_dump.size());
    for (size_t i = 0; i < machine_dump.size(); ++i) {
        if (machine_dump[i] == sim_dump[i])
            continue;
        std::string where;
        // Two screens come first, then the cursor bytes. With 4000-byte screens, byte 4325 is 325
        // into the shadow: row 325 / 160 = 2, column 5 / 2 = 2, and odd, so an attribute.
        if (i < 2 * SCREEN_BYTES) {
            size_t at = i % SCREEN_BYTES;
            where = std::string(i < SCREEN_BYTES ? "screen" : "shadow") + " row " + std::to_string(at / ROW_BYTES) +
                    " column " + std::to_string(at % ROW_BYTES / 2) + (i % 2 ? " attribute" : " character");
        } else {
            const char* parts[] = {"row", "column", "start line", "end line"};
            where = std::string("cursor ") + (i - 2 * SCREEN_BYTES < 4 ? parts[i - 2 * SCREEN_BYTES] : "?");
        }
        // Only the first differing byte is reported; an empty result means the dumps are equal.
        return where + ": " + machine + " " + hex(uint8_t(machine_dump[i])) + "h, simulated " +
               hex(uint8_t(sim_dump[i])) + "h";
    }
    return "";
}

} // namespace differential
