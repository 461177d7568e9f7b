/*
 * Turns one real boot into a configuration for the simulated PC. boot() runs MACHINFO ahead of the
 * caller's commands, reads its file, removes its traces from the report and then hands both to
 * config_like().
 */
#include "tests/firmware/firmware_fixture.h"

namespace firmware {

namespace {
constexpr size_t BDA_CURSOR_TYPE = 0x60; // end line, then start line
constexpr const char* INFO_FILE = "INFO.BIN";
} // namespace

sim::MachineConfig config_like(const Report& report, const differential::MachineInfo& info, const Job& job)
{
    sim::MachineConfig c = differential::config_for(info);
    c.mode = job.mode;
    c.palette.assign(report.start_palette.begin(), report.start_palette.end());
    // Any value but 07h, also the -1 of a missing measurement, selects the other fill.
    c.teletype_fill = report.scroll_fill == 0x07 ? sim::TeletypeFill::seabios_dosbox : sim::TeletypeFill::ibm_lgpl;
    c.colour_keeps_b000_memory = report.mono_window == 1;
    // The job counts rows from 0, the simulator from 1: row 24 becomes 25.
    c.start_row = job.row + 1;
    // Start line in the high byte, end line in the low: bytes 07h 06h give 0607h. Without a full
    // BDA the shape from config_for() stays.
    if (report.start_bda.size() == BDA_BYTES)
        c.cursor_shape = uint8_t(report.start_bda[BDA_CURSOR_TYPE + 1]) << 8 |
                         uint8_t(report.start_bda[BDA_CURSOR_TYPE]);
    return c;
}

bool boot(const Machine& m, Job job, Booted& booted, std::string& problem)
{
    job.files["MACHINFO.COM"] = built_file("MACHINFO.COM");
    job.commands.insert(job.commands.begin(), Command{"MACHINFO.COM", std::string(" ") + INFO_FILE});
    if (!run(m, job, booted.report, problem))
        return false;
    Report& r = booted.report;
    if (r.exits.empty() || r.exits[0].command != 0 || !differential::read_machine_info(r.files[INFO_FILE], booted.info)) {
        problem = m.name + ": MACHINFO wrote no " + INFO_FILE;
        return false;
    }
    r.files.erase(INFO_FILE);
    r.exits.erase(r.exits.begin());
    // Command numbers move down by one, so they index the caller's own list again.
    for (Exit& e : r.exits)
        --e.command;
    job.commands.erase(job.commands.begin());
    booted.config = config_like(r, booted.info, job);
    return true;
}

Machine machine_named(const std::string& name)
{
    for (const Machine& m : machines())
        if (m.name == name)
            return m;
    // An unknown name gives a default Machine, whose name is empty.
    return Machine{};
}

} // namespace firmware
