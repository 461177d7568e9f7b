#include "tests/dosboxx/dosboxx_machines.h"

namespace dosboxx {

const std::vector<std::string>& machine_types()
{
    static const std::vector<std::string> all = {
        "mda", "hercules", "hercules_plus", "hercules_incolor", "hercules_color",
        "cga", "cga_mono", "cga_rgb", "cga_composite", "cga_composite2",
        "tandy", "pcjr", "pcjr_composite", "pcjr_composite2", "amstrad",
        "ega", "ega200", "jega", "mcga", "vgaonly",
        "svga_s3", "svga_s386c928", "svga_s3vision864", "svga_s3vision868", "svga_s3vision964",
        "svga_s3vision968", "svga_s3trio32", "svga_s3trio64", "svga_s3trio64v+", "svga_s3virge",
        "svga_s3virgevx", "svga_et3000", "svga_et4000", "svga_paradise",
        "svga_ati_egavgawonder", "svga_ati_vgawonder", "svga_ati_vgawonderplus", "svga_ati_vgawonderxl",
        "svga_ati_vgawonderxl24", "svga_ati_mach8", "svga_ati_mach32", "svga_ati_mach64",
        "vesa_nolfb", "vesa_oldvbe", "vesa_oldvbe10",
    };
    return all;
}

std::string test_name(const std::string& machine)
{
    std::string name;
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
    s.folder = dosbox::fresh_folder("x-" + test_name(machine) + "-" + cputype);
    for (const char* program : programs)
        dosbox::copy_program(s, program);
    return s;
}

void model_dosbox_x(sim::MachineConfig& c, const std::string& machine)
{
    c.teletype_fill = sim::TeletypeFill::ibm_lgpl;
    c.colour_keeps_b000_memory = machine == "tandy";
    if (c.adapter == sim::Adapter::mga)
        c.cursor_shape = 0x0607;
}

} // namespace dosboxx
