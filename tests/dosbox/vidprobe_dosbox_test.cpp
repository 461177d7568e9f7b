// The VidprobeOnPc suite on DOSBox's machine types, one session a type
// running every case one after another; the resident stand-ins are loaded
// for a case and switched off after it.
//
// Known difference: DOSBox's BIOS fills 0040:0087 on every machine type,
// its "hercules" too (60h), where a monochrome adapter's BIOS leaves it zero;
// so VIDPROBE reports an EGA (1) there, and so does the capture replayed.
// DOSBox's SVGA ROMs carry "S3 86C764" at 3Fh and " Tseng " at 75h, not the
// texts real ET4000, ET3000 and S3 ROMs carry where the checks look, so on
// DOSBox every VGA stays unidentified (2).
#include "tests/support/dos_batch.h"

namespace {

std::vector<differential::Pc> dosbox_pcs()
{
    std::vector<differential::Pc> pcs;
    for (const std::string& machine : dosbox::machine_types()) {
        auto session = [machine] {
            dosbox::Session s;
            s.machine = machine;
            s.folder = dosbox::fresh_folder(machine);
            return s;
        };
        pcs.push_back(dos_batch::vidprobe_pc(machine, session, dosbox::model_dosbox));
    }
    return pcs;
}

using differential::VidprobeOnPc;

INSTANTIATE_TEST_SUITE_P(DOSBox, VidprobeOnPc, ::testing::ValuesIn(dosbox_pcs()), differential::pc_test_name);

} // namespace
