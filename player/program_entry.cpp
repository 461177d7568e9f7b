// SCRPLAY's entry routine, called by the start-up code of either build.
#include "player/player.h"

PROGRAM_MAIN(scrplay) { return scrplay_main(argc, argv); }
