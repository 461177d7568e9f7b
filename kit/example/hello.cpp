// HELLO.COM: a DOS program that links the text-screen library.  It draws a
// window off-screen, framed in the Chinese system's Big5 box glyphs when
// that system is loaded and in the PC's own box characters otherwise, shows
// it in one copy, and puts the cursor below it.
#include "machine/machine.h"
#include "machine/program.h"
#include "probe/chinese.h"
#include "runtime/console.h"
#include "screen/scr.h"

namespace {

// Texts the video BIOS reads must have a real-mode address: static data.
PROGRAM_DATA char greeting[] = "Hello from the text-screen library";
PROGRAM_DATA char hint[] = "drawn off-screen, shown in one copy";

} // namespace

int program_main(int, char**)
{
    scr_set_video_segment(shown_text_segment());
    scr_capture();        // start from what is on the screen
    scr_select_target(1); // draw on the shadow screen
    scr_clear_window(5, 20, 9, 61, 0x1F);
    // Big5 box glyphs look like a frame only where the Chinese system shows them.
    if (chinese_system_present())
        scr_frame(5, 20, 9, 60, 0x1E);
    else
        scr_frame_single(5, 20, 9, 60, 0x1E);
    scr_write_str(real_address_of(greeting), 6, 23, 0x1F);
    scr_write_str(real_address_of(hint), 8, 23, 0x17);
    scr_present(); // one copy to video memory
    scr_select_target(0);
    scr_cursor_move(11, 0);
    console_print("HELLO done.\n");
    return 0;
}
