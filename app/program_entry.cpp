// VIDPROBE's entry routine, called by the start-up code of either build
// with the command-line words.
#include "app/vidprobe.h"

PROGRAM_MAIN(vidprobe) { vidprobe_main(argc, argv); }
