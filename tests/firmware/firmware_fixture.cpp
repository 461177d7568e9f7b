/*
 * Boots a machine with VPCAPT ahead of the job's own commands, so that one run gives both the
 * job's report and a simulated PC configured like that machine. boot loads the capture, takes
 * VPCAPT's line, capture file and exit out of the report, and has config_like lay the job's and
 * the report's start values over the capture.
 */
#include "tests/firmware/firmware_fixture.h"

#include "tests/support/capture_differential.h"
#include "tools/capture_machine.h"

namespace firmware {

namespace {

constexpr size_t BDA_CURSOR_TYPE = 0x60; // end line, then start line
constexpr const char* CAPTURE_FILE = "PC.CAP";
constexpr const char* STDOUT_FILE = "@STDOUT";

// The capture's bytes as the simulated PC's configuration.
bool replay(const std::string& capture, sim::MachineConfig& config, std::string& problem)
{
    return tools::load_capture(std::vector<uint8_t>(capture.begin(), capture.end()), CAPTURE_FILE, config, problem);
}

// VPCAPT's line, the first in the redirected output of the job.
bool take_captured_line(Report& r, std::string& problem)
{
    std::string line = capture_differential::captured_line(CAPTURE_FILE);
    std::string& output = r.files[STDOUT_FILE];
    if (output.compare(0, line.size(), line) != 0) {
        problem = "VPCAPT did not say it captured the PC: \"" + output.substr(0, line.size()) + "\"";
        return false;
    }
    output.erase(0, line.size());
    // Without this, a job that redirects nothing would seem to have written a standard output
    // file.
    if (output.empty())
        r.files.erase(STDOUT_FILE);
    return true;
}

} // namespace

sim::MachineConfig config_like(const Report& report, const sim::MachineConfig& captured, const Job& job)
{
    sim::MachineConfig c = captured;
    c.mode = job.mode;
    c.palette.assign(report.start_palette.begin(), report.start_palette.end());
    // Any other value, also the -1 of a report without traits, selects ibm_lgpl.
    c.teletype_fill = report.scroll_fill == 0x07 ? sim::TeletypeFill::seabios_dosbox : sim::TeletypeFill::ibm_lgpl;
    c.colour_keeps_b000_memory = report.mono_window == 1;
    // The job counts rows from 0, the configuration from 1: row 24 becomes 25.
    c.start_row = job.row + 1;
    // The start line goes into the high byte: 0Eh at 60h and 0Dh at 61h give 0D0Eh. Without the
    // start data the capture's shape stays.
    if (report.start_bda.size() == BDA_BYTES)
        c.cursor_shape = uint8_t(report.start_bda[BDA_CURSOR_TYPE + 1]) << 8 |
                         uint8_t(report.start_bda[BDA_CURSOR_TYPE]);
    return c;
}

bool boot(const Machine& m, Job job, Booted& booted, std::string& problem)
{
    job.files["VPCAPT.COM"] = built_file("VPCAPT.COM");
    // First, so that the capture shows the PC before the job's programs change it; it uses up one
    // of the COMMANDS_MAX places.
    job.commands.insert(job.commands.begin(), Command{"VPCAPT.COM", std::string(" ") + CAPTURE_FILE, true});
    if (!run(m, job, booted.report, problem))
        return false;
    Report& r = booted.report;
    if (r.exits.empty() || r.exits[0].command != 0 || r.exits[0].status != 0) {
        problem = m.name + ": VPCAPT did not capture the PC";
        return false;
    }
    sim::MachineConfig captured;
    if (!replay(r.files[CAPTURE_FILE], captured, problem) || !take_captured_line(r, problem)) {
        problem = m.name + ": " + problem;
        return false;
    }
    r.files.erase(CAPTURE_FILE);
    r.exits.erase(r.exits.begin());
    // The job's first command ran as number 1 and is 0 again for the caller.
    for (Exit& e : r.exits)
        --e.command;
    job.commands.erase(job.commands.begin());
    booted.config = config_like(r, captured, job);
    return true;
}

// An unknown name gives a default Machine, not an error.
Machine machine_named(const std::string& name)
{
    for (const Machine& m : machines())
        if (m.name == name)
            return m;
    return Machine{};
}

} // namespace firmware
