// VPCAPT asks the machine with the probes' own code and request blocks, in
// the order VIDPROBE asks (the cursor row, the Chinese system, the resident
// service, the functionality/state call, the data area), so that a capture
// holds what VIDPROBE would have been told; it asks the resident service
// for the class only when VIDPROBE would, and never sends the Chinese
// system a request.  The ROM goes to the file straight from C000h: 64 KiB
// and the program do not fit one segment together.
#include "capture/vpcapt.h"

#include "capture/capture_format.h"
#include "machine/bios.h"
#include "machine/machine.h"
#include "probe/adapter.h"
#include "probe/chinese.h"
#include "runtime/command_tail.h"
#include "runtime/console.h"
#include "runtime/dos_file.h"
#include "runtime/error_line.h"
#include "runtime/text.h"

namespace {

constexpr uint16_t ROM_CHUNK_BYTES = 0x4000;
constexpr int NAME_MAX = DOS_PATH_MAX;

const char PROGRAM[] = "VPCAPT";
const char USAGE[] = "usage: VPCAPT FILE  (writes what VIDPROBE sees of this PC to FILE)";

// The header and the name are handed to DOS by address, so they are
// PROGRAM_DATA.
PROGRAM_DATA CaptureHeader header;
PROGRAM_DATA char file_name[NAME_MAX + 1];

// ---- the one line it writes ------------------------------------------------

// Its error line on standard error, which DOS shows on the screen even
// when standard output goes to a file: "VPCAPT: ", the file's name and
// `after`.
int fail(int status, const char* after)
{
    error_begin(PROGRAM);
    error_text(file_name);
    error_text(after);
    error_line_end();
    return status;
}

// The line for a replacement of the file that failed: `result` is what
// dos_create_replacement or dos_finish_replacement gave.
int fail_replacement(int result)
{
    error_begin(PROGRAM);
    error_replacement(file_name, result, "capture");
    error_line_end();
    return result == DOS_REPLACEMENT_BROKEN      ? EXIT_INTERRUPTED
           : result == DOS_REPLACEMENT_UNWRITTEN ? EXIT_IO_ERROR
                                                 : EXIT_CANT_CREATE;
}

// ---- asking the machine ----------------------------------------------------

uint8_t bios_data_byte(uint16_t field) { return read_real_byte(real_address(BIOS_DATA_SEGMENT, field)); }

void ask_the_machine()
{
    for (int i = 0; i < CAPTURE_MAGIC_BYTES; ++i)
        header.magic[i] = CAPTURE_MAGIC[i];
    capture_put_word(header.version, CAPTURE_VERSION);
    header.cursor_row = static_cast<uint8_t>(console_row());
    capture_put_word(header.chinese_bx, chinese_system_answer());
    bool resident = resident_display_present();
    capture_put_word(header.resident_presence, resident_presence_reply());
    if (resident)
        capture_put_word(header.resident_class, resident_adapter_class());
    header.state_al = functionality_state_answer();
    const uint8_t* state = functionality_state_buffer();
    for (int i = 0; i < STATE_BUFFER_BYTES; ++i)
        header.state_buffer[i] = state[i];
    header.ega_info = bios_data_byte(BDA_EGA_INFO);
    header.video_mode = bios_data_byte(BDA_VIDEO_MODE);
    header.rows_minus_1 = bios_data_byte(BDA_ROWS_MINUS_1);
    capture_put_word(header.text_segment, shown_text_segment());
}

// ---- the file --------------------------------------------------------------

bool write_capture(int handle)
{
    if (!dos_write_whole(handle, real_address_of(&header), CAPTURE_HEADER_BYTES))
        return false;
    for (uint32_t at = 0; at < VIDEO_ROM_BYTES; at += ROM_CHUNK_BYTES) {
        if (!dos_write_whole(handle, real_address(VIDEO_ROM_SEGMENT, static_cast<uint16_t>(at)), ROM_CHUNK_BYTES))
            return false;
    }
    return true;
}

// The name as DOS keeps it, or nullptr; otherwise what is wrong with it.
const char* take_name(const char* arg)
{
    int n = text_copy(file_name, arg, NAME_MAX);
    if (n < 0)
        return "the file's name is too long";
    dos_short_name(file_name);
    return n == 0 ? "the file's name is empty" : nullptr;
}

} // namespace

int vpcapt_main(int argc, char** argv)
{
    int answer = answer_switches(argc, argv, PROGRAM, USAGE);
    if (answer >= 0)
        return answer;
    const char* problem = argc < 2   ? "no file named"
                          : argc > 2 ? "one file at a time"
                                     : take_name(argv[1]);
    if (problem != nullptr)
        return error_usage(PROGRAM, problem, USAGE);
    if (dos_names_device(file_name))
        return fail(EXIT_USAGE, " is the name of a DOS device, not of a file");
    ask_the_machine(); // before anything is written, as VIDPROBE asks
    // Into a temporary file first: a full disk leaves an old capture whole.
    int handle = dos_create_replacement(file_name);
    if (handle < 0)
        return fail_replacement(handle);
    bool whole = write_capture(handle);
    whole = dos_close(handle) == 0 && whole;
    DosReplaced replaced = dos_finish_replacement(file_name, whole);
    if (replaced != DOS_REPLACED)
        return fail_replacement(replaced);
    console_print("Captured this PC in %s.\n", file_name);
    return 0;
}
