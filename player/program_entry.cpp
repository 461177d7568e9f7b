// SCRPLAY.COM's entry routine, called by the start-up code.
#include "player/player.h"

extern "C" int program_main(int argc, char** argv) { return scrplay_main(argc, argv); }
