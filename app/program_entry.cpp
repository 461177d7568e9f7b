// The DOS program's entry routine, called by the start-up code with the
// command-line words.
#include "app/vidprobe.h"

extern "C" int program_main(int argc, char** argv) { vidprobe_main(argc, argv); }
