// VPCAPT.COM's entry routine, called by the start-up code.
#include "capture/vpcapt.h"

PROGRAM_MAIN(vpcapt) { return vpcapt_main(argc, argv); }
