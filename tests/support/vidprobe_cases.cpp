#include "tests/support/vidprobe_cases.h"

namespace vidprobe_cases {

// A tail with words starts with the space that DOS keeps after the program's name.
const std::vector<Case> CASES = {
    {"plain", "", 1, false, Stand::none},
    {"nomsg", " NOMSG", 1, false, Stand::none},
    {"quoted_nomsg", " \"nomsg\"", 1, false, Stand::none}, // the quotes are the command line's
    {"help", " /?", 1, false, Stand::none},
    {"row10", "", 10, false, Stand::none},
    {"row25", "", 25, false, Stand::none},
    {"redirected", "", 1, true, Stand::none},
    {"redirected_nomsg", " nomsg", 1, true, Stand::none},
    {"redirected_help", " /?", 1, true, Stand::none},
    {"chinese", "", 1, false, Stand::chinese},
    {"chinese_silent", " NoMsG", 1, false, Stand::chinese_8000h},
    {"chinese_help_redirected", " /?", 1, true, Stand::chinese},
    {"display_service_7", "", 1, true, Stand::display_7},
    {"display_service_2", " nomsg", 1, false, Stand::display_2},
    {"display_service_3", " nomsg", 1, false, Stand::display_3},
    {"display_service_reversed", " nomsg", 1, false, Stand::display_reversed},
    {"display_service_wrong", " nomsg", 1, false, Stand::display_wrong},
};

namespace {

// Sets the simulated service and names the stub together; `cls` and `argument` must agree, as 7
// and "7" do.
StandIn display_service(sim::MachineConfig& config, sim::ResidentService service, uint16_t cls, const char* argument)
{
    config.resident = service;
    config.resident_class = cls;
    return {"DISPSTUB", argument};
}

} // namespace

StandIn stand_in(Stand s, sim::MachineConfig& config)
{
    switch (s) {
    case Stand::none:
        break;
    case Stand::chinese:
    case Stand::chinese_8000h:
        config.chinese_system = true;
        // The stub takes the same BX value in decimal: 8000h is "32768".
        config.chinese_bx = s == Stand::chinese ? 1 : 0x8000;
        return {"ZUNOSTUB", s == Stand::chinese ? "1" : "32768"};
    case Stand::display_7:
        return display_service(config, sim::ResidentService::answers, 7, "7");
    case Stand::display_2:
        return display_service(config, sim::ResidentService::answers, 2, "2");
    case Stand::display_3:
        return display_service(config, sim::ResidentService::answers, 3, "3");
    case Stand::display_reversed:
        return display_service(config, sim::ResidentService::reversed, 0, "REV");
    case Stand::display_wrong:
        return display_service(config, sim::ResidentService::wrong, 0, "WRONG");
    // Leaves `config` as it was; only the stub is named.
    case Stand::direction_set:
        return {"DFSTUB", ""};
    }
    return {"", ""};
}

} // namespace vidprobe_cases
