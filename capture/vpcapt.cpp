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
#include "probe/chip.h"
#include "runtime/console.h"
#include "runtime/dos_file.h"
#include "screen/geometry.h"

namespace {

constexpr uint16_t ROM_CHUNK_BYTES = 0x4000;
constexpr int NAME_MAX = DOS_PATH_MAX;
constexpr int MESSAGE_MAX = 200;

// The header, the name and the message are handed to DOS by address, so
// they are PROGRAM_DATA.
PROGRAM_DATA CaptureHeader header;
PROGRAM_DATA char file_name[NAME_MAX + 1];
PROGRAM_DATA char message[MESSAGE_MAX + 1];
int message_length = 0;

// ---- the one line it writes ------------------------------------------------

void message_add(const char* text)
{
    for (; *text != '\0' && message_length < MESSAGE_MAX; ++text)
        message[message_length++] = *text;
    message[message_length] = '\0';
}

void say(const char* before, const char* name, const char* after, const char* more = "")
{
    message_length = 0;
    message_add(before);
    message_add(name);
    message_add(after);
    message_add(more);
}

// A failure of the file, with the critical error behind it, if any
// (": drive B: is write-protected").
void say_file_failure(const char* before, const char* after)
{
    say(before, file_name, "");
    const char* cause = dos_critical_error_words();
    if (*cause != '\0') {
        message_add(": ");
        message_add(cause);
    } else {
        message_add(after);
    }
}

// On standard error, which DOS shows on the screen even when standard
// output goes to a file.
int fail(int status)
{
    message_add("\r\n");
    dos_write(DOS_STDERR, real_address_of(message), static_cast<uint16_t>(message_length));
    return status;
}

// ---- asking the machine ------------------------------------------------------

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
    for (int i = 0; i < CAPTURE_STATE_BYTES; ++i)
        header.state_buffer[i] = state[i];
    header.ega_info = bios_data_byte(BDA_EGA_INFO);
    header.video_mode = bios_data_byte(BDA_VIDEO_MODE);
    header.rows_minus_1 = bios_data_byte(BDA_ROWS_MINUS_1);
    capture_put_word(header.text_segment, text_segment_of_mode(header.video_mode));
}

// ---- the file ------------------------------------------------------------------

// DOS writes fewer bytes than asked, without an error, when the disk fills.
bool write_whole(int handle, RealAddress from, uint16_t count) { return dos_write(handle, from, count) == count; }

bool write_capture(int handle)
{
    if (!write_whole(handle, real_address_of(&header), CAPTURE_HEADER_BYTES))
        return false;
    for (uint32_t at = 0; at < CAPTURE_ROM_BYTES; at += ROM_CHUNK_BYTES) {
        if (!write_whole(handle, real_address(VIDEO_ROM_SEGMENT, static_cast<uint16_t>(at)), ROM_CHUNK_BYTES))
            return false;
    }
    return true;
}

bool take_name(const char* arg)
{
    int n = 0;
    for (; arg[n] != '\0'; ++n) {
        if (n == NAME_MAX)
            return false;
        file_name[n] = arg[n];
    }
    file_name[n] = '\0';
    return n > 0;
}

// dos_create_replacement's refusal.
int refused(int handle)
{
    if (handle == DOS_REPLACEMENT_READ_ONLY)
        say("VPCAPT: ", file_name, " is read-only");
    else if (handle == DOS_REPLACEMENT_IN_USE)
        say("VPCAPT: ", file_name, " is ", dos_replacement_in_use());
    else
        say_file_failure("VPCAPT: cannot create ", "");
    return fail(EXIT_CANT_CREATE);
}

// Why the capture did not take the file's place, and where the files are.
int not_replaced(DosReplaced replaced, bool whole)
{
    if (replaced == DOS_REPLACEMENT_BROKEN) {
        say("VPCAPT: Ctrl-Break: ", file_name, " left as it was");
        return fail(EXIT_INTERRUPTED);
    }
    if (replaced == DOS_REPLACEMENT_STRANDED) {
        say("VPCAPT: the old ", file_name, " is in ", dos_replacement_aside());
        message_add(", the capture in ");
        message_add(dos_replacement_temporary());
        return fail(EXIT_CANT_CREATE);
    }
    say_file_failure(whole ? "VPCAPT: cannot create " : "VPCAPT: cannot write ", whole ? "" : " whole (is the disk full?)");
    return fail(whole ? EXIT_CANT_CREATE : EXIT_IO_ERROR);
}

} // namespace

int vpcapt_main(int argc, char** argv)
{
    const char* usage = "usage: VPCAPT FILE  (writes what VIDPROBE sees of this PC to FILE)";
    if (argc == 2 && argv[1][0] == '/' && argv[1][1] == '?' && argv[1][2] == '\0') {
        console_put_line(usage);
        return 0;
    }
    if (argc < 2 || !take_name(argv[1])) {
        say(usage, "", "");
        return fail(EXIT_USAGE);
    }
    if (argc > 2) {
        say("VPCAPT: one file at a time; ", usage, "");
        return fail(EXIT_USAGE);
    }
    if (is_dos_device_name(file_name) || dos_names_device(real_address_of(file_name))) {
        say("VPCAPT: ", file_name, " is the name of a DOS device, not of a file");
        return fail(EXIT_USAGE);
    }
    ask_the_machine(); // before anything is written, as VIDPROBE asks
    // Into a temporary file first: a full disk leaves an old capture whole.
    int handle = dos_create_replacement(file_name);
    if (handle < 0)
        return refused(handle);
    bool whole = write_capture(handle);
    whole = dos_close(handle) == 0 && whole;
    DosReplaced replaced = dos_finish_replacement(file_name, whole);
    if (replaced != DOS_REPLACED)
        return not_replaced(replaced, whole);
    say("Captured this PC in ", file_name, ".");
    console_put_line(message);
    return 0;
}
