// VPCAPT.COM's entry routine, called by the start-up code.
#include "capture/vpcapt.h"

extern "C" int program_main(int argc, char** argv) { return vpcapt_main(argc, argv); }
