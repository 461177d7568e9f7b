// The explanation reads the record, never the configuration: it says what
// VIDPROBE was told, so a machine that answers oddly is explained by its
// answers.  Every fact it compares the answers with is the program's own:
// the resident service's queries and signature (machine/bios.h), the chip
// checks in their order (probe/chip.h), the adapter parts' names
// (app/vidprobe.h).
#include "tools/explain.h"

#include "app/vidprobe.h"
#include "machine/bios.h"
#include "probe/adapter.h"
#include "probe/chip.h"
#include "sim/bios_data.h"

#include <cstdio>
#include <cstring>

namespace tools {

namespace {

using sim::InterruptCall;
using sim::SimPC;
using sim::bda;

constexpr uint32_t ROM_BASE = uint32_t(VIDEO_ROM_SEGMENT) << 4;
constexpr uint32_t ROM_END = ROM_BASE + VIDEO_ROM_BYTES;

// The class as far as the steps so far have settled it; -1: not yet.
struct Decision {
    // Wider than the 16-bit class word, so that -1 cannot be mistaken for a class the resident
    // service gave.
    long adapter_class = -1;
};

std::string hex_byte(uint8_t b)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

std::string hex_word(uint16_t w)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", w);
    return text;
}

std::string hex_bytes(const std::vector<uint8_t>& bytes)
{
    std::string hex;
    for (uint8_t b : bytes)
        hex += (hex.empty() ? "" : " ") + hex_byte(b);
    return hex;
}

// "54 73 65" and, beside it, the bytes as text with "." for what does not print.
std::string bytes_shown(const std::vector<uint8_t>& bytes)
{
    std::string text;
    // Tests 20h to 7Eh by number, so a byte from 80h up becomes "." whatever the locale.
    for (uint8_t b : bytes)
        text.push_back(b >= 0x20 && b < 0x7F ? char(b) : '.');
    return hex_bytes(bytes) + " (\"" + text + "\")";
}

// One step: its name in a column of its own, then what was seen.
std::string step(const std::string& name, const std::string& text)
{
    constexpr size_t NAME_COLUMN = 18;
    // "resident service" has 16 characters and gets 2 blanks; a name of 18 or more still gets one.
    return "  " + name + std::string(name.size() < NAME_COLUMN ? NAME_COLUMN - name.size() : 1, ' ') + text;
}

const InterruptCall* first_call(const SimPC& pc, uint8_t vector, uint16_t ax, int dx = -1)
{
    for (const InterruptCall& c : pc.calls) {
        if (c.vector == vector && c.in.ax == ax && (dx < 0 || c.in.dx == dx))
            return &c;
    }
    return nullptr;
}

// The reply word of a request block, bytes 2 and 3, as the run left it.
std::vector<uint8_t> block_reply(const SimPC& pc, const InterruptCall& c)
{
    // ES:BX are taken as they were on entry to the call, but the bytes come from memory after the
    // run. A block written again later would therefore show the later contents, not this call's
    // reply.
    RealAddress block = real_address(c.in.es, c.in.bx);
    return {pc.peek(SimPC::linear(real_offset(block, 2))), pc.peek(SimPC::linear(real_offset(block, 3)))};
}

// "int 16h AX=DB00h DX=0": one of the resident service's requests.
std::string resident_request(uint16_t query)
{
    return "int 16h AX=DB00h DX=" + std::to_string(query);
}

void explain_resident(const SimPC& pc, Decision& d, std::vector<std::string>& out)
{
    const std::string name = "resident service";
    const std::string asked = resident_request(RESIDENT_PRESENCE_QUERY);
    const uint16_t service = function_ax(KEYBOARD_DISPLAY_SERVICE);
    const InterruptCall* presence = first_call(pc, 0x16, service, RESIDENT_PRESENCE_QUERY);
    // A presence request missing from the record leaves the class open, and the steps after this
    // one look for their own evidence.
    if (presence == nullptr) {
        out.push_back(step(name, asked + ": not asked"));
        return;
    }
    std::vector<uint8_t> reply = block_reply(pc, *presence);
    const std::vector<uint8_t> signature(RESIDENT_SIGNATURE, RESIDENT_SIGNATURE + sizeof RESIDENT_SIGNATURE);
    // The comparison covers length as well as contents: the reply is always two bytes, so only a
    // two-byte signature can match.
    if (reply != signature) {
        out.push_back(step(name, asked + ": reply " + bytes_shown(reply) + ", not its signature " +
                                     bytes_shown(signature) + ": not loaded, so it does not count"));
        return;
    }
    out.push_back(step(name, asked + ": reply " + bytes_shown(reply) +
                                 ", its signature: loaded, so its class decides"));
    const std::string class_asked = resident_request(RESIDENT_CLASS_QUERY);
    const InterruptCall* query = first_call(pc, 0x16, service, RESIDENT_CLASS_QUERY);
    // The service can be present without a class request on record; the class then stays at -1.
    if (query == nullptr) {
        out.push_back(step(name, class_asked + ": not asked"));
        return;
    }
    std::vector<uint8_t> cls = block_reply(pc, *query);
    // The class is kept without a range check. One that is not EGA, VGA or MGA is explained later
    // by explain_status, and explain_chips treats it as not VGA.
    d.adapter_class = make_word(cls[1], cls[0]);
    out.push_back(step(name, class_asked + ": reply " + hex_bytes(cls) + ": class " +
                                 std::to_string(d.adapter_class) + ", taken as it is; the firmware is not asked"));
}

// "VGA (2)": an adapter class as the probe gives it.
std::string class_named(const char* name, AdapterClass value)
{
    return std::string(name) + " (" + std::to_string(value) + ")";
}

void explain_functionality(const SimPC& pc, Decision& d, std::vector<std::string>& out)
{
    const std::string name = "video BIOS";
    const InterruptCall* call = first_call(pc, 0x10, function_ax(VIDEO_FUNCTIONALITY));
    if (call == nullptr) {
        out.push_back(step(name, "int 10h AX=1B00h: not asked"));
        return;
    }
    uint8_t al = call->out.al;
    if (al == VIDEO_FUNCTIONALITY) {
        d.adapter_class = ADAPTER_VGA;
        out.push_back(step(name, "int 10h AX=1B00h: AL = 1Bh, a VGA BIOS's answer: class " +
                                     class_named("VGA", ADAPTER_VGA)));
    } else {
        out.push_back(step(name, "int 10h AX=1B00h: AL = " + hex_byte(al) + "h, not 1Bh: no VGA BIOS, so the data area decides"));
    }
}

void explain_data_area(const SimPC& pc, Decision& d, std::vector<std::string>& out)
{
    const std::string name = "BIOS data area";
    // byte_reads and byte_values run in parallel: entry i of one is the address, entry i of the
    // other the value the program got. Using the recorded value rather than today's memory keeps
    // the explanation to what the program saw. The first read of the byte decides and ends the
    // search.
    for (size_t i = 0; i < pc.byte_reads.size(); ++i) {
        if (pc.byte_reads[i] != bda(BDA_EGA_INFO))
            continue;
        uint8_t value = pc.byte_values[i];
        // A value of 60h gives EGA and 00h gives MGA. VGA does not come from here, since a VGA
        // BIOS was to be recognised by the step before.
        d.adapter_class = value != 0 ? ADAPTER_EGA : ADAPTER_MGA;
        out.push_back(step(name, "0040:0087 = " + hex_byte(value) + "h" +
                                     (value != 0 ? ", not zero, as an EGA or VGA BIOS leaves it: class " +
                                                       class_named("EGA", ADAPTER_EGA)
                                                 : ", as no EGA or VGA BIOS leaves it: class " +
                                                       class_named("MGA", ADAPTER_MGA))));
        return;
    }
    out.push_back(step(name, "0040:0087 not read"));
}

// The chip a check names, as the adapter part's name has it in brackets:
// "ET4000" from "VGA (ET4000)".
std::string chip_name(int check)
{
    // The names from FIRST_CHIP_PART on must stand in the order of CHIP_CHECKS and carry a
    // bracketed chip. In "VGA (ET4000)" the brackets are at 4 and 11, so 6 characters are taken
    // from 5.
    std::string name = ADAPTER_NAMES[FIRST_CHIP_PART + check];
    size_t open = name.find('(');
    return name.substr(open + 1, name.find(')') - open - 1);
}

// "a 32 KB ROM", from the size byte of the header a check wants.
std::string rom_size(const ChipCheck& c)
{
    constexpr int BLOCK_BYTES = 512;
    // The third byte of a ROM header counts 512-byte blocks: 40h is 64 blocks, 32768 bytes, hence
    // 32 KB.
    return "a " + std::to_string(c.header[2] * BLOCK_BYTES / 1024) + " KB ROM";
}

// The ROM bytes the run read, in order: offset and value.
struct RomRead {
    uint16_t offset;
    uint8_t value;
};

std::vector<RomRead> rom_reads(const SimPC& pc)
{
    std::vector<RomRead> reads;
    for (size_t i = 0; i < pc.byte_reads.size(); ++i) {
        // Reads outside the video ROM are dropped, such as the data area byte, so the checks'
        // reads lie next to each other. The order is kept, because take_reads matches by position.
        if (pc.byte_reads[i] >= ROM_BASE && pc.byte_reads[i] < ROM_END)
            reads.push_back({uint16_t(pc.byte_reads[i] - ROM_BASE), pc.byte_values[i]});
    }
    return reads;
}

// Takes the next n reads, which must be from `offset` on.
bool take_reads(const std::vector<RomRead>& reads, size_t& next, uint16_t offset, size_t n, std::vector<uint8_t>& got)
{
    if (next + n > reads.size())
        return false;
    got.clear();
    for (size_t i = 0; i < n; ++i) {
        if (reads[next + i].offset != offset + i)
            return false;
        got.push_back(reads[next + i].value);
    }
    next += n;
    return true;
}

std::string rom_range(uint16_t offset, size_t n)
{
    char text[32];
    // The end is the last byte itself: offset 0040h with n = 6 gives C000:0040-0045. n must be at
    // least 1.
    std::snprintf(text, sizeof text, "C000:%04X-%04X", offset, unsigned(offset + n - 1));
    return text;
}

// Where two runs of bytes first differ, as a ROM offset.
std::string first_difference(const std::vector<uint8_t>& got, const uint8_t* wanted, uint16_t offset)
{
    // Meant for runs that are known to differ; for equal ones it would give the offset just behind
    // them. `wanted` must hold at least as many bytes as `got`.
    size_t i = 0;
    while (i < got.size() && got[i] == wanted[i])
        ++i;
    char text[32];
    std::snprintf(text, sizeof text, "%04Xh", unsigned(offset + i));
    return text;
}

// One check: its text, then (on a match) its header.  True when it held.
bool explain_check(int check, const std::vector<RomRead>& reads, size_t& next, std::vector<std::string>& out)
{
    const ChipCheck& c = CHIP_CHECKS[check];
    const std::string chip = chip_name(check);
    const std::string name = chip + " check";
    size_t n = std::strlen(c.text);
    std::vector<uint8_t> got;
    if (!take_reads(reads, next, c.text_offset, n, got)) {
        out.push_back(step(name, "the ROM not read where the check reads it"));
        return false;
    }
    const uint8_t* text = reinterpret_cast<const uint8_t*>(c.text);
    // take_reads succeeded, so `got` holds exactly n bytes.
    bool text_matches = std::memcmp(got.data(), text, n) == 0;
    out.push_back(step(name, rom_range(c.text_offset, n) + " = " + bytes_shown(got) + " against \"" + c.text + "\": " +
                                 (text_matches ? "the same, so the header decides"
                                               : "not the same from " + first_difference(got, text, c.text_offset) + " on")));
    if (!text_matches)
        return false;
    // The header is at the start of the ROM, offset 0, wherever the check's text lies. `got` is
    // reused, so the text's bytes are gone from here on.
    if (!take_reads(reads, next, 0, ROM_HEADER_BYTES, got)) {
        out.push_back(step(name, "the header not read"));
        return false;
    }
    std::vector<uint8_t> wanted(c.header, c.header + ROM_HEADER_BYTES);
    bool header_matches = got == wanted;
    out.push_back(step(name, "header " + rom_range(0, ROM_HEADER_BYTES) + " = " + hex_bytes(got) + " against " +
                                 hex_bytes(wanted) + " (" + rom_size(c) + "): " +
                                 (header_matches ? "the same: an " + chip : std::string("not the same"))));
    return header_matches;
}

void explain_chips(const SimPC& pc, const Decision& d, std::vector<std::string>& out)
{
    // Needs the class in its final state, so the three steps that can set it come first.
    if (d.adapter_class != ADAPTER_VGA) {
        out.push_back(step("chip checks", "not made, the class is not " + class_named("VGA", ADAPTER_VGA)));
        return;
    }
    // One list and one position serve the whole loop, so each check continues where the one before
    // it stopped.
    std::vector<RomRead> reads = rom_reads(pc);
    size_t next = 0;
    std::string held;
    for (int check = 0; check < CHIP_CHECK_COUNT; ++check) {
        // The first check that holds ends the comparing, but the loop goes on so that each
        // remaining check still gets a line saying why it was not made.
        if (!held.empty())
            out.push_back(step(chip_name(check) + " check", "not made, the " + held + " check held"));
        else if (explain_check(check, reads, next, out))
            held = chip_name(check);
    }
    if (held.empty())
        out.push_back(step("chip checks", "none held: the chip is not identified"));
}

void explain_chinese(const SimPC& pc, std::vector<std::string>& out)
{
    const std::string name = "Chinese system";
    const InterruptCall* call = first_call(pc, 0x10, function_ax(VIDEO_CHINESE_QUERY));
    if (call == nullptr) {
        out.push_back(step(name, "int 10h AX=9100h: not asked"));
        return;
    }
    if (call->out.bx == 0) {
        out.push_back(step(name, "int 10h AX=9100h: BX = 0000h: not loaded"));
        return;
    }
    std::string request;
    for (const InterruptCall& c : pc.calls) {
        if (c.vector == 0x10 && c.in.ah == VIDEO_CHINESE_REQUEST)
            request = "; request " + std::to_string(c.in.al) + " sent (AX=" + hex_word(c.in.ax) + ")";
    }
    out.push_back(step(name, "int 10h AX=9100h: BX = " + hex_word(call->out.bx) + ", not zero: loaded, " +
                                 std::to_string(CHINESE_PART) + " added" + request));
}

// What each adapter part of the exit status means, by part.
const char* const ADAPTER_MEANINGS[ADAPTER_PARTS] = {
    "an adapter not classified", "an EGA", "a VGA whose chip is not identified", "an MGA",
    "a VGA with a Tseng Labs ET4000", "a VGA with a Tseng Labs ET3000", "a VGA with an S3 chip",
};

const char* adapter_meaning(int part)
{
    // Covers statuses outside the table, negative ones included, so the array is never indexed out
    // of range.
    return part >= 0 && part < ADAPTER_PARTS ? ADAPTER_MEANINGS[part] : "no code VIDPROBE gives";
}

void explain_status(const SimPC& pc, const Decision& d, std::vector<std::string>& out)
{
    int status = pc.exit_status;
    // The status is a sum: the adapter's part, plus CHINESE_PART when the Chinese system was
    // found. CHINESE_PART + 2 thus gives part 2, and the quotient shows up below as status >=
    // CHINESE_PART.
    int part = status % CHINESE_PART;
    std::string meaning = adapter_meaning(part);
    // Part 0 alone does not say why no adapter was named. The class is added when a step settled
    // one; at -1 there is none to show.
    if (part == 0 && d.adapter_class >= 0)
        meaning += " (class " + std::to_string(d.adapter_class) + " is none of EGA " + std::to_string(ADAPTER_EGA) +
                   ", VGA " + std::to_string(ADAPTER_VGA) + ", MGA " + std::to_string(ADAPTER_MGA) + ")";
    // Comes after the class note, so that the note stays attached to the adapter's part of the
    // sum.
    if (status >= CHINESE_PART)
        meaning = std::to_string(CHINESE_PART) + " for the ZUNO Chinese System + " + std::to_string(part) + " for " +
                  meaning;
    out.push_back(step("exit status", std::to_string(status) + ": " + meaning));
}

} // namespace

std::vector<std::string> explain_run(const SimPC& pc)
{
    std::vector<std::string> out = {"How VIDPROBE decided:"};
    Decision d;
    // The order matters: each of these three steps may set the class and a later one overwrites an
    // earlier one, while the chip and status steps only read it.
    explain_resident(pc, d, out);
    explain_functionality(pc, d, out);
    explain_data_area(pc, d, out);
    explain_chips(pc, d, out);
    explain_chinese(pc, out);
    explain_status(pc, d, out);
    return out;
}

} // namespace tools
