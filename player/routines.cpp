// Every routine of the text-screen library by name, with the kinds of its
// arguments, and the player's own "dump".
#include "runtime/console.h"
#include "runtime/text.h"
#include "machine/bios.h"
#include "runtime/dos_file.h"
#include "player/player.h"
#include "player/script_line.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

enum RoutineId {
    VID_SET_DIRECT_TARGET, VID_DIRECT_WRITE, VID_DIRECT_CLEAR, VID_BIOS_WRITE, VID_BIOS_WRITE_BLOCK,
    VID_RECOLOR_RUN, VID_SET_PALETTE, VID_GET_PALETTE, VID_SAVE_REGION, VID_BIOS_RESTORE_REGION,
    VID_DIRECT_RESTORE_REGION, SCR_SELECT_TARGET, SCR_TARGET_IS_BUFFER, SCR_VIDEO_SEGMENT,
    SCR_SET_VIDEO_SEGMENT, SCR_SHADOW_BUFFER, SCR_CAPTURE, SCR_PRESENT, SCR_FILL_ATTR, SCR_ATTR_BOX,
    SCR_WRITE, SCR_WRITE_STR, SCR_CLEAR_WINDOW, SCR_CLEAR_SCREEN, SCR_CURSOR_SHAPE,
    SCR_CURSOR_SHAPE_OR_DEFAULT, SCR_CURSOR_HIDE, SCR_CURSOR_MOVE, SCR_HIGH_BIT, SCR_TEXT_BYTE_CLASS,
    SCR_CELL_CLASS, SCR_GET_ATTR_PROBE, SCR_SET_ATTR_PROBE, SCR_REPAIR_EDGES, SCR_FRAME, DUMP,
};

struct Routine {
    const char* name;
    const char* args; // one ArgKind letter per argument
};

// In RoutineId order.
const Routine ROUTINES[] = {
    {"vid_set_direct_target", "nn"}, {"vid_direct_write", "tnnnn"}, {"vid_direct_clear", "nnnnn"},
    {"vid_bios_write", "tnnnn"}, {"vid_bios_write_block", "tnnnnn"}, {"vid_recolor_run", "nnnn"},
    {"vid_set_palette", "nn"}, {"vid_get_palette", "n"}, {"vid_save_region", "bnnnn"},
    {"vid_bios_restore_region", "bnn"}, {"vid_direct_restore_region", "bnn"}, {"scr_select_target", "n"},
    {"scr_target_is_buffer", ""}, {"scr_video_segment", ""}, {"scr_set_video_segment", "n"},
    {"scr_shadow_buffer", ""}, {"scr_capture", ""}, {"scr_present", ""}, {"scr_fill_attr", "nnnnn"},
    {"scr_attr_box", "nnnnn"}, {"scr_write", "tnnnn"}, {"scr_write_str", "tnnn"},
    {"scr_clear_window", "nnnnn"}, {"scr_clear_screen", ""}, {"scr_cursor_shape", "nn"},
    {"scr_cursor_shape_or_default", "nn"}, {"scr_cursor_hide", ""}, {"scr_cursor_move", "nn"},
    {"scr_high_bit", "n"}, {"scr_text_byte_class", "tn"}, {"scr_cell_class", "nn"},
    {"scr_get_attr_probe", ""}, {"scr_set_attr_probe", "n"}, {"scr_repair_edges", "nnnn"},
    {"scr_frame", "nnnnn"}, {"dump", "w"},
};

constexpr int ROUTINE_COUNT = sizeof ROUTINES / sizeof ROUTINES[0];

int find_routine(const char* name)
{
    for (int i = 0; i < ROUTINE_COUNT; ++i) {
        if (texts_equal(ROUTINES[i].name, name))
            return i;
    }
    return -1;
}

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

// ---- dump ---------------------------------------------------------------------

constexpr int DUMP_NAME_MAX = 8;
PROGRAM_DATA char dump_file_name[DUMP_NAME_MAX + 5];
PROGRAM_DATA uint8_t dump_cursor[4];

uint16_t shown_text_segment()
{
    // Mode 7 shows B000h; the colour text modes B800h.
    uint8_t mode = read_real_byte(real_address(BIOS_DATA_SEGMENT, BDA_VIDEO_MODE));
    return mode == 7 ? MONO_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT;
}

int dump(const char* name, uint32_t line_number)
{
    int n = text_length(name);
    if (n > DUMP_NAME_MAX) {
        report_line_error(line_number, "dump: '%s' is longer than 8 characters", name);
        return EXIT_DATA_ERROR;
    }
    // DOS names are upper case; the same name on every system.
    for (int i = 0; i <= n; ++i)
        dump_file_name[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    if (is_dos_device_name(dump_file_name)) {
        report_line_error(line_number, "dump: '%s' is the name of a DOS device", name);
        return EXIT_DATA_ERROR;
    }
    const char* extension = ".BIN";
    for (int i = 0; i <= 4; ++i)
        dump_file_name[n + i] = extension[i];

    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_GET_CURSOR_POS);
    bios_video(r);
    dump_cursor[0] = high_byte(r.dx);
    dump_cursor[1] = low_byte(r.dx);
    dump_cursor[2] = high_byte(r.cx);
    dump_cursor[3] = low_byte(r.cx);

    // Into a temporary file first: a full disk leaves an old dump whole.
    int handle = dos_create_replacement(dump_file_name);
    if (handle < 0) {
        report_line_error(line_number, "dump: cannot create %s", dump_file_name);
        return EXIT_CANT_CREATE;
    }
    // A full disk takes fewer bytes than written; the close writes the last.
    bool written = dos_write(handle, real_address(shown_text_segment(), 0), SCREEN_BYTES) == SCREEN_BYTES &&
                   dos_write(handle, scr_shadow_buffer(), SCREEN_BYTES) == SCREEN_BYTES &&
                   dos_write(handle, real_address_of(dump_cursor), 4) == 4;
    written = dos_close(handle) == 0 && written;
    if (!dos_finish_replacement(dump_file_name, written)) {
        report_line_error(line_number, written ? "dump: cannot create %s" : "dump: cannot write %s", dump_file_name);
        return EXIT_CANT_CREATE;
    }
    return 0;
}

// ---- calls -----------------------------------------------------------------------

void show_value(const char* name, long value) { console_print("%s -> %ld\n", name, value); }

int16_t s16(const Arg& a) { return static_cast<int16_t>(a.number); }
uint16_t u16(const Arg& a) { return static_cast<uint16_t>(a.number); }

int call(int id, const Arg* a, uint32_t line_number)
{
    const char* name = ROUTINES[id].name;
    switch (id) {
    case VID_SET_DIRECT_TARGET: vid_set_direct_target(u16(a[0]), u16(a[1])); break;
    case VID_DIRECT_WRITE: vid_direct_write(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4])); break;
    case VID_DIRECT_CLEAR: vid_direct_clear(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); break;
    case VID_BIOS_WRITE: vid_bios_write(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4])); break;
    case VID_BIOS_WRITE_BLOCK:
        vid_bios_write_block(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4]), u16(a[5]));
        break;
    case VID_RECOLOR_RUN: vid_recolor_run(s16(a[0]), s16(a[1]), u16(a[2]), u16(a[3])); break;
    case VID_SET_PALETTE: vid_set_palette(u16(a[0]), u16(a[1])); break;
    case VID_GET_PALETTE: show_value(name, vid_get_palette(u16(a[0]))); break;
    case VID_SAVE_REGION: vid_save_region(a[0].address, s16(a[1]), s16(a[2]), s16(a[3]), s16(a[4])); break;
    case VID_BIOS_RESTORE_REGION: vid_bios_restore_region(a[0].address, s16(a[1]), s16(a[2])); break;
    case VID_DIRECT_RESTORE_REGION: vid_direct_restore_region(a[0].address, s16(a[1]), s16(a[2])); break;
    case SCR_SELECT_TARGET: scr_select_target(u16(a[0])); break;
    case SCR_TARGET_IS_BUFFER: show_value(name, scr_target_is_buffer()); break;
    case SCR_VIDEO_SEGMENT: show_value(name, scr_video_segment()); break;
    case SCR_SET_VIDEO_SEGMENT: scr_set_video_segment(u16(a[0])); break;
    case SCR_SHADOW_BUFFER: {
        RealAddress at = scr_shadow_buffer(); // segment * 65536 + offset
        show_value(name, static_cast<long>(static_cast<unsigned long>(at.segment) << 16 | at.offset));
        break;
    }
    case SCR_CAPTURE: scr_capture(); break;
    case SCR_PRESENT: scr_present(); break;
    case SCR_FILL_ATTR: scr_fill_attr(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); break;
    case SCR_ATTR_BOX: scr_attr_box(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); break;
    case SCR_WRITE: scr_write(a[0].address, s16(a[1]), s16(a[2]), u16(a[3]), u16(a[4])); break;
    case SCR_WRITE_STR: scr_write_str(a[0].address, s16(a[1]), s16(a[2]), u16(a[3])); break;
    case SCR_CLEAR_WINDOW: scr_clear_window(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); break;
    case SCR_CLEAR_SCREEN: scr_clear_screen(); break;
    case SCR_CURSOR_SHAPE: scr_cursor_shape(u16(a[0]), u16(a[1])); break;
    case SCR_CURSOR_SHAPE_OR_DEFAULT: scr_cursor_shape_or_default(s16(a[0]), s16(a[1])); break;
    case SCR_CURSOR_HIDE: scr_cursor_hide(); break;
    case SCR_CURSOR_MOVE: scr_cursor_move(s16(a[0]), s16(a[1])); break;
    case SCR_HIGH_BIT: show_value(name, scr_high_bit(u16(a[0]))); break;
    case SCR_TEXT_BYTE_CLASS: show_value(name, scr_text_byte_class(a[0].address, u16(a[1]))); break;
    case SCR_CELL_CLASS: show_value(name, scr_cell_class(s16(a[0]), s16(a[1]))); break;
    case SCR_GET_ATTR_PROBE: show_value(name, scr_get_attr_probe()); break;
    case SCR_SET_ATTR_PROBE: show_value(name, scr_set_attr_probe(s16(a[0]))); break;
    case SCR_REPAIR_EDGES: scr_repair_edges(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3])); break;
    case SCR_FRAME: scr_frame(s16(a[0]), s16(a[1]), s16(a[2]), s16(a[3]), u16(a[4])); break;
    case DUMP: return dump(a[0].word, line_number);
    default: break;
    }
    return 0;
}

} // namespace

int play_line(char* line, uint32_t line_number)
{
    ScriptLine parsed;
    const char* problem = parse_script_line(line, parsed);
    if (problem != nullptr) {
        if (parsed.bad_token != nullptr)
            report_line_error(line_number, "'%s' %s", parsed.bad_token, problem);
        else
            report_line_error(line_number, "%s", problem);
        return EXIT_DATA_ERROR;
    }
    if (parsed.name == nullptr)
        return 0;
    int id = find_routine(parsed.name);
    if (id < 0) {
        report_line_error(line_number, "unknown routine '%s'", parsed.name);
        return EXIT_DATA_ERROR;
    }
    const char* kinds = ROUTINES[id].args;
    int wanted = text_length(kinds);
    if (parsed.arg_count != wanted) {
        report_line_error(line_number, "%s takes %d argument%s, not %d", parsed.name, wanted,
                          wanted == 1 ? "" : "s", parsed.arg_count);
        return EXIT_DATA_ERROR;
    }
    for (int i = 0; i < wanted; ++i) {
        if (parsed.args[i].kind != kinds[i]) {
            report_line_error(line_number, "argument %d of %s must be %s", i + 1, parsed.name, kind_name(kinds[i]));
            return EXIT_DATA_ERROR;
        }
    }
    return call(id, parsed.args, line_number);
}
