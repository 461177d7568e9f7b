// The captured machine's own answers stand in front of the simulated
// firmware (sim/video_bios.cpp), and its ROM and data area byte replace the
// adapter's: the rest of the simulated PC (the screen, DOS, the teletype)
// is the adapter's, which the capture's functionality answer and text
// segment pick, in the mode the text segment shows.
#include "tools/capture_machine.h"

#include "capture/capture_format.h"
#include "machine/bios.h"
#include "tools/host_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tools {

using namespace sim;

namespace {

bool starts_with(const std::vector<uint8_t>& bytes, const char* text, size_t n)
{
    return bytes.size() >= n && std::memcmp(bytes.data(), text, n) == 0;
}

// Why the bytes are no version 1 capture, or "".
std::string format_problem(const std::vector<uint8_t>& bytes, const std::string& name)
{
    std::string file = "'" + name + "'";
    if (bytes.empty())
        return "the capture " + file + " is empty";
    if (starts_with(bytes, "VPCAPT\n", 7) || starts_with(bytes, "VPCAPT\r\r\n", 9))
        return file + " is a capture copied in text mode (its line ends were changed): copy it as binary";
    size_t magic = std::min(bytes.size(), size_t(CAPTURE_MAGIC_BYTES));
    if (std::memcmp(bytes.data(), CAPTURE_MAGIC, magic) != 0)
        return file + " is not a capture (VPCAPT's begin with \"VPCAPT\", CR, LF)";
    std::string size = " (" + std::to_string(bytes.size()) + " bytes, not " + std::to_string(CAPTURE_FILE_BYTES) + ")";
    if (bytes.size() < CAPTURE_MAGIC_BYTES + 2)
        return "the capture " + file + " is cut short" + size;
    uint16_t version = capture_word(bytes.data() + CAPTURE_MAGIC_BYTES);
    if (version != CAPTURE_VERSION)
        return "the capture " + file + " has format version " + std::to_string(version) + "; this vidprobe-sim reads version " +
               std::to_string(CAPTURE_VERSION);
    if (bytes.size() < CAPTURE_FILE_BYTES)
        return "the capture " + file + " is cut short" + size;
    // A file is read no further than one byte over: its size is not known.
    if (bytes.size() > CAPTURE_FILE_BYTES)
        return "the capture " + file + " is longer than a capture (over " + std::to_string(CAPTURE_FILE_BYTES) + " bytes)";
    return "";
}

std::string hex(unsigned value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*Xh", digits, value & 0xFFFFu);
    return text;
}

// Why the simulated PC cannot replay the capture, naming the field, or "".
// Whatever else a BIOS can leave (any rows, the cursor below them) runs.
std::string replay_problem(const CaptureHeader& h, const std::string& name)
{
    std::string capture = "the capture '" + name + "' cannot be replayed: ";
    if (h.video_mode != GREY_TEXT_MODE && h.video_mode != COLOUR_TEXT_MODE && h.video_mode != MONO_TEXT_MODE)
        return capture + "its video mode (offset 10) is " + hex(h.video_mode, 2) +
               ", not an 80-column text mode (2, 3 or 7)";
    uint16_t segment = capture_word(h.text_segment);
    if (segment != MONO_TEXT_SEGMENT && segment != COLOUR_TEXT_SEGMENT)
        return capture + "its text segment (offset 12) is " + hex(segment, 4) +
               ", not B000h or B800h";
    if (h.rows_minus_1 + 1 > TEXT_ROWS_MAX)
        return capture + "its rows - 1 (offset 11) is " + std::to_string(h.rows_minus_1) + ": " +
               std::to_string(h.rows_minus_1 + 1) + " rows do not fit a text window of 32 KiB";
    return "";
}

// Only a VGA BIOS answers the functionality/state call, in mode 7 as well;
// without it, text at B000h is the monochrome adapter's.
Adapter captured_adapter(const CaptureHeader& h)
{
    if (h.state_al == VIDEO_FUNCTIONALITY)
        return Adapter::vga;
    return capture_word(h.text_segment) == MONO_TEXT_SEGMENT ? Adapter::mga : Adapter::ega;
}

void set_resident_service(const CaptureHeader& h, MachineConfig& config)
{
    // The request blocks start zero, so a zero reply is no service at all.
    uint16_t reply = capture_word(h.resident_presence);
    config.resident = reply == 0 ? ResidentService::absent : ResidentService::recorded;
    config.resident_reply = reply;
    config.resident_class = capture_word(h.resident_class);
}

} // namespace

bool load_capture(const std::vector<uint8_t>& bytes, const std::string& name, MachineConfig& config,
                  std::string& problem, CaptureFault* fault)
{
    problem = format_problem(bytes, name);
    if (fault != nullptr)
        *fault = problem.empty() ? CaptureFault::none : CaptureFault::file;
    if (!problem.empty())
        return false;
    CaptureHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    problem = replay_problem(h, name);
    if (!problem.empty()) {
        if (fault != nullptr)
            *fault = CaptureFault::field;
        return false;
    }
    config.adapter = captured_adapter(h);
    config.mode = capture_word(h.text_segment) == MONO_TEXT_SEGMENT ? MONO_TEXT_MODE : -1; // -1: the adapter's colour mode 3
    config.state_al = h.state_al;
    config.state_record.assign(h.state_buffer, h.state_buffer + STATE_BUFFER_BYTES);
    config.ega_info_byte = h.ega_info;
    config.video_rom.assign(bytes.begin() + CAPTURE_HEADER_BYTES, bytes.end());
    uint16_t chinese_bx = capture_word(h.chinese_bx);
    config.chinese_system = chinese_bx != 0;
    if (config.chinese_system) // else the answer it gives when loaded later is the usual one
        config.chinese_bx = chinese_bx;
    set_resident_service(h, config);
    // A BIOS before the EGA leaves 0040:0084 zero and shows 25 rows.
    config.rows = h.rows_minus_1 == 0 ? TEXT_ROWS : h.rows_minus_1 + 1;
    // VPCAPT keeps the 1-based row in a byte: 0 is the BIOS's row 255.
    config.start_row = h.cursor_row == 0 ? CURSOR_ROWS : h.cursor_row;
    return true;
}

bool load_capture_file(const std::string& path, MachineConfig& config, std::string& problem, CaptureFault* fault)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!read_file_head(path, CAPTURE_FILE_BYTES, bytes, reason)) {
        problem = "cannot read the capture '" + path + "': " + reason;
        if (fault != nullptr)
            *fault = CaptureFault::file;
        return false;
    }
    return load_capture(bytes, path, config, problem, fault);
}

void set_adapter(MachineConfig& config, Adapter adapter)
{
    config.adapter = adapter;
    config.state_al = -1;
    config.state_record.clear();
    config.ega_info_byte = -1;
}

} // namespace tools
