// The script language's table and the player's dispatch from it.
#include "player/routines.h"

#include "runtime/console.h"
#include "runtime/text.h"
#include "machine/bios.h"
#include "runtime/dos_file.h"
#include "runtime/error_line.h"
#include "player/player.h"
#include "player/script_line.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

const char* kind_name(char kind)
{
    switch (kind) {
    case ARG_NUMBER:
        return "a number";
    case ARG_TEXT:
        return "a text";
    case ARG_REGION:
        return "a buffer (buf0 to buf3)";
    default:
        return "a file name";
    }
}

// ---- dump ------------------------------------------------------------------

constexpr int DUMP_NAME_MAX = 8;
// Eight characters of the name, the four of ".BIN" and the NUL make 13 bytes.
PROGRAM_DATA char dump_file_name[DUMP_NAME_MAX + 5];
// Filled in the order the file holds them. It lies in the data segment because dos_write is given
// a real-mode address.
PROGRAM_DATA uint8_t dump_cursor[4];

// The dump's error line for a replacement of its file that failed:
// `result` is what dos_create_replacement or dos_finish_replacement gave.
int dump_failed(uint32_t line_number, int result)
{
    report_begin(line_number);
    error_text("dump: ");
    error_replacement(dump_file_name, result, "dump");
    error_line_end();
    return result == DOS_REPLACEMENT_BROKEN ? EXIT_INTERRUPTED : EXIT_CANT_CREATE;
}

int dump(const char* name, uint32_t line_number)
{
    int n = text_length(name);
    if (n > DUMP_NAME_MAX) {
        report_error(line_number, "dump: '%s' is longer than 8 characters", name);
        return EXIT_DATA_ERROR;
    }
    // As DOS keeps it, in upper case; the same name on every system.
    for (int i = 0; i <= n; ++i)
        dump_file_name[i] = upper_case(name[i]);
    if (dos_names_device(dump_file_name)) {
        report_error(line_number, "dump: '%s' is the name of a DOS device", name);
        return EXIT_DATA_ERROR;
    }
    const char* extension = ".BIN";
    for (int i = 0; i <= 4; ++i)
        dump_file_name[n + i] = extension[i];

    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_GET_CURSOR_POS);
    bios_video(r);
    dump_cursor[0] = r.dh;
    dump_cursor[1] = r.dl;
    dump_cursor[2] = r.ch;
    dump_cursor[3] = r.cl;

    // Into a temporary file first: a full disk leaves an old dump whole.
    int handle = dos_create_replacement(dump_file_name);
    if (handle < 0)
        return dump_failed(line_number, handle);
    // The close writes the last bytes: it can fail on a full disk too.
    bool written = dos_write_whole(handle, real_address(shown_text_segment(), 0), SCREEN_BYTES) &&
                   dos_write_whole(handle, scr_shadow_buffer(), SCREEN_BYTES) &&
                   dos_write_whole(handle, real_address_of(dump_cursor), 4);
    written = dos_close(handle) == 0 && written;
    DosReplaced replaced = dos_finish_replacement(dump_file_name, written);
    return replaced == DOS_REPLACED ? 0 : dump_failed(line_number, replaced);
}

// ---- calls -----------------------------------------------------------------

// The line being played, for dump's error lines.
PROGRAM_DATA uint32_t playing_line = 0;

// What the routine just called gives, which the player writes after it,
// and the exit status of its error (0: go on).
PROGRAM_DATA long shown_value = 0;
// A flag of its own, since 0 is also a value that a routine can give.
PROGRAM_DATA bool value_shown = false;
// Set by the dump entry alone; play_line clears it before the call and returns it afterwards.
PROGRAM_DATA int call_status = 0;

// The table's calls are plain function pointers without a result, so a value reaches play_line
// through these two variables.
void shown(long value)
{
    shown_value = value;
    value_shown = true;
}

// The reader lets through -32768 to 65535, and both casts keep the low 16 bits. So -1 and 65535
// mean the same: s16 makes -1 of either, u16 makes 65535.
int16_t s16(const Arg& a) { return static_cast<int16_t>(a.number); }
uint16_t u16(const Arg& a) { return static_cast<uint16_t>(a.number); }

// Whether the argument name at p is `word`.
bool arg_name_is(const char* p, const char* word)
{
    int i = 0;
    for (; word[i] != '\0'; ++i) {
        // A name shorter than `word` ends in a blank or a NUL, which differs from word[i], so the
        // loop returns before it reads past the string.
        if (p[i] != word[i])
            return false;
    }
    // The name must end here too: "text" matches "text row" but would not match "texture".
    return p[i] == ' ' || p[i] == '\0';
}

// The next argument name after the one at p, or nullptr after the last.
const char* next_arg_name(const char* p)
{
    while (*p != ' ' && *p != '\0')
        ++p;
    // Steps over one blank only. Two blanks in a table string, or one at its end, would count as a
    // further, empty name.
    return *p == ' ' ? p + 1 : nullptr;
}

int arg_count(const char* args)
{
    int n = 0;
    // An empty string starts at nullptr and gives 0; without that test it would count as one name.
    // "row col" gives 2.
    for (const char* p = *args != '\0' ? args : nullptr; p != nullptr; p = next_arg_name(p))
        ++n;
    return n;
}

// The index of the argument named `word` in `args`, or -1.
int arg_index(const char* args, const char* word)
{
    int i = 0;
    for (const char* p = *args != '\0' ? args : nullptr; p != nullptr; p = next_arg_name(p), ++i) {
        if (arg_name_is(p, word))
            return i;
    }
    return -1;
}

// The bytes a call reads of its text, a length, a block of rows or the byte
// at a position, must be in the text: past its end lie the player's own
// memory and the next lines.
bool text_holds_reach(const Routine& routine, const Arg* args, uint32_t line_number)
{
    int text = arg_index(routine.args, "text");
    int length = arg_index(routine.args, "length");
    int width = arg_index(routine.args, "width"), rows = arg_index(routine.args, "rows");
    int pos = arg_index(routine.args, "pos");
    if (text >= 0 && pos >= 0 && u16(args[pos]) >= args[text].length) {
        report_error(line_number, "%s: position %u is outside the %d-byte text", routine.name,
                     static_cast<unsigned>(u16(args[pos])), args[text].length);
        return false;
    }
    if (text < 0 || (length < 0 && width < 0))
        return true;
    unsigned long reach = length >= 0 ? u16(args[length]) : static_cast<unsigned long>(u16(args[width])) * u16(args[rows]);
    if (reach <= static_cast<unsigned long>(args[text].length))
        return true;
    if (length >= 0)
        report_error(line_number, "%s: length %u is longer than the %d-byte text", routine.name,
                     static_cast<unsigned>(u16(args[length])), args[text].length);
    else
        report_error(line_number, "%s: %u by %u is more than the %d-byte text", routine.name,
                     static_cast<unsigned>(u16(args[width])), static_cast<unsigned>(u16(args[rows])),
                     args[text].length);
    return false;
}

const Routine* find_routine(const char* name)
{
    for (int i = 0; i < ROUTINE_COUNT; ++i) {
        if (texts_equal(ROUTINES[i].name, name))
            return &ROUTINES[i];
    }
    return nullptr;
}

} // namespace

ArgKind routine_arg_kind(const char* name)
{
    if (arg_name_is(name, "text"))
        return ARG_TEXT;
    if (arg_name_is(name, "buffer"))
        return ARG_REGION;
    if (arg_name_is(name, "name"))
        return ARG_WORD;
    // An entry whose call uses an address must name that argument "text" or "buffer". Under a name
    // that ends up here the player would demand a number, for which the reader sets no address.
    return ARG_NUMBER;
}

// In the order of the headers, screen/vid.h and then screen/scr.h.
const Routine ROUTINES[] = {
    {"vid_set_direct_target", "segment offset", [](const Arg* a) { vid_set_direct_target(u16(a[0]), u16(a[1])); }},
    {"vid_direct_write", "text row col length attr",
     [](const Arg* a) { vid_direct_write(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4])); }},
    {"vid_direct_clear", "top left bottom right attr",
     [](const Arg* a) { vid_direct_clear(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); }},
    {"vid_bios_write", "text row col length attr",
     [](const Arg* a) { vid_bios_write(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4])); }},
    {"vid_bios_write_block", "text row col width rows attr",
     [](const Arg* a) {
         vid_bios_write_block(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4]), u16(a[5]));
     }},
    {"vid_recolor_run", "row col count attr",
     [](const Arg* a) { vid_recolor_run(s16(a[0]), s16(a[1]), u16(a[2]), u16(a[3])); }},
    {"vid_set_palette", "reg value", [](const Arg* a) { vid_set_palette(u16(a[0]), u16(a[1])); }},
    {"vid_get_palette", "reg", [](const Arg* a) { shown(vid_get_palette(u16(a[0]))); }},
    {"vid_save_region", "buffer row col width height",
     [](const Arg* a) { vid_save_region(a[0].address, s16(a[1]), s16(a[2]), s16(a[3]), s16(a[4])); }},
    {"vid_bios_restore_region", "buffer row col",
     [](const Arg* a) { vid_bios_restore_region(a[0].address, s16(a[1]), s16(a[2])); }},
    {"vid_direct_restore_region", "buffer row col",
     [](const Arg* a) { vid_direct_restore_region(a[0].address, s16(a[1]), s16(a[2])); }},
    {"scr_select_target", "flag", [](const Arg* a) { scr_select_target(u16(a[0])); }},
    {"scr_target_is_buffer", "", [](const Arg*) { shown(scr_target_is_buffer()); }},
    {"scr_video_segment", "", [](const Arg*) { shown(scr_video_segment()); }},
    {"scr_set_video_segment", "segment", [](const Arg* a) { scr_set_video_segment(u16(a[0])); }},
    {"scr_shadow_buffer", "",
     [](const Arg*) {
         RealAddress at = scr_shadow_buffer(); // segment * 65536 + offset
         shown(static_cast<long>(static_cast<unsigned long>(at.segment) << 16 | at.offset));
     }},
    {"scr_capture", "", [](const Arg*) { scr_capture(); }},
    {"scr_present", "", [](const Arg*) { scr_present(); }},
    {"scr_fill_attr", "row col width height attr",
     [](const Arg* a) { scr_fill_attr(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); }},
    {"scr_attr_box", "top left bottom right attr",
     [](const Arg* a) { scr_attr_box(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); }},
    {"scr_write", "text row col length attr",
     [](const Arg* a) { scr_write(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4])); }},
    {"scr_write_str", "text row col attr",
     [](const Arg* a) { scr_write_str(a[0].address, s16(a[1]), s16(a[2]), u16(a[3])); }},
    {"scr_clear_window", "top left bottom right attr",
     [](const Arg* a) { scr_clear_window(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); }},
    {"scr_clear_screen", "", [](const Arg*) { scr_clear_screen(); }},
    {"scr_cursor_shape", "start end", [](const Arg* a) { scr_cursor_shape(u16(a[0]), u16(a[1])); }},
    {"scr_cursor_shape_or_default", "start end",
     [](const Arg* a) { scr_cursor_shape_or_default(s16(a[0]), s16(a[1])); }},
    {"scr_cursor_hide", "", [](const Arg*) { scr_cursor_hide(); }},
    {"scr_cursor_move", "row col", [](const Arg* a) { scr_cursor_move(s16(a[0]), s16(a[1])); }},
    {"scr_high_bit", "byte", [](const Arg* a) { shown(scr_high_bit(u16(a[0]))); }},
    {"scr_text_byte_class", "text pos",
     [](const Arg* a) { shown(scr_text_byte_class(a[0].address, u16(a[1]))); }},
    {"scr_cell_class", "row col", [](const Arg* a) { shown(scr_cell_class(s16(a[0]), s16(a[1]))); }},
    {"scr_get_attr_probe", "", [](const Arg*) { shown(scr_get_attr_probe()); }},
    {"scr_set_attr_probe", "value", [](const Arg* a) { shown(scr_set_attr_probe(s16(a[0]))); }},
    {"scr_repair_edges", "top left width height",
     [](const Arg* a) { scr_repair_edges(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3])); }},
    {"scr_frame", "top left bottom right attr",
     [](const Arg* a) { scr_frame(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); }},
    {"scr_frame_single", "top left bottom right attr",
     [](const Arg* a) { scr_frame_single(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); }},
    {"dump", "name", [](const Arg* a) { call_status = dump(a[0].word, playing_line); }},
};

// Counted by the compiler, so find_routine follows when an entry is added. It has to stand below
// the table, as the header's declaration gives no size.
const int ROUTINE_COUNT = sizeof ROUTINES / sizeof ROUTINES[0];

int play_line(char* line, uint32_t line_number)
{
    ScriptLine parsed;
    const char* problem = parse_script_line(line, parsed);
    if (problem != nullptr) {
        if (parsed.bad_token != nullptr)
            report_error(line_number, "'%s' %s", parsed.bad_token, problem);
        else
            report_error(line_number, "%s", problem);
        return EXIT_DATA_ERROR;
    }
    if (parsed.name == nullptr)
        return 0;
    const Routine* routine = find_routine(parsed.name);
    if (routine == nullptr) {
        report_error(line_number, "unknown routine '%s'", parsed.name);
        return EXIT_DATA_ERROR;
    }
    int wanted = arg_count(routine->args);
    if (parsed.arg_count != wanted) {
        report_error(line_number, "%s takes %d argument%s, not %d", parsed.name, wanted,
                     wanted == 1 ? "" : "s", parsed.arg_count);
        return EXIT_DATA_ERROR;
    }
    const char* arg = routine->args;
    for (int i = 0; i < wanted; ++i, arg = next_arg_name(arg)) {
        ArgKind kind = routine_arg_kind(arg);
        if (parsed.args[i].kind != kind) {
            report_error(line_number, "argument %d of %s must be %s", i + 1, parsed.name, kind_name(kind));
            return EXIT_DATA_ERROR;
        }
    }
    if (!text_holds_reach(*routine, parsed.args, line_number))
        return EXIT_DATA_ERROR;
    playing_line = line_number;
    value_shown = false;
    call_status = 0;
    routine->call(parsed.args);
    if (value_shown)
        console_print("%s -> %ld\n", routine->name, shown_value);
    return call_status;
}
