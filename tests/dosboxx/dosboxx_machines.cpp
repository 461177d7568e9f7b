/*
 * Turns the machine types of a list file into DOSBox-X sessions, and adjusts the simulated PC they
 * are compared with.
 */
#include "tests/dosboxx/dosboxx_machines.h"

#include "tests/support/machine_list.h"

namespace dosboxx {

const std::vector<std::string>& machine_types()
{
    // Filled on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> types;
        for (const testing_support::ListedMachine& m : testing_support::machine_list("scripts/dosboxx/machines.txt"))
            types.push_back(m.type);
        return types;
    }();
    return all;
}

std::string test_name(const std::string& machine)
{
    std::string name;
    // GoogleTest allows no "+" in a test name: svga_s3trio64v+ becomes svga_s3trio64vplus.
    for (char c : machine)
        name += c == '+' ? std::string("plus") : std::string(1, c);
    return name;
}

dosbox::Session session(const std::string& machine, const std::string& cputype,
                        const std::vector<const char*>& programs)
{
    dosbox::Session s;
    s.emulator = dosbox::Emulator::dosbox_x;
    s.machine = machine;
    s.cputype = cputype;
    s.timeout_seconds = 60;
    // Set before the loop below, as copy_program puts the programs into s.folder.
    s.folder = dosbox::fresh_folder("x-" + test_name(machine) + "-" + cputype);
    for (const char* program : programs)
        dosbox::copy_program(s, program);
    return s;
}

void model_dosbox_x(sim::MachineConfig& c, const std::string& machine)
{
    c.teletype_fill = sim::TeletypeFill::ibm_lgpl;
    c.colour_keeps_b000_memory = machine == "tandy";
    // The adapter is read here, so the caller must set c.adapter before the call.
    if (c.adapter == sim::Adapter::mga)
        c.cursor_shape = 0x0607;
}

} // namespace dosboxx
