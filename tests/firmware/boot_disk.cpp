/*
 * Packs a Job into the bytes of a boot disk and unpacks the monitor's byte stream into a Report.
 * job_problem has to pass first, since disk_image writes tails and table entries into fixed slots
 * and relies on the limits checked there. On the way back find_records picks the intact records
 * out of the stream, and read_report folds them in order into one Report, a later record replacing
 * single values and extending lists. Numbers are little-endian in both directions.
 */
#include "tests/firmware/boot_disk.h"

#include "machine/bios.h"

namespace firmware {

namespace {

using namespace boot_layout;

constexpr size_t TAIL_TEXT_MAX = 126; // the length byte and the CR take the rest
const std::string MARK = "VPR{";

void put16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}

void put32(std::string& s, size_t at, uint32_t v)
{
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

uint32_t get32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

// Leaves the slot's last byte unwritten, so in the zero-filled header a zero ends even a name that
// had to be cut.
void put_name(std::string& s, size_t at, const std::string& name)
{
    for (size_t i = 0; i < name.size() && i < NAME_BYTES - 1; ++i)
        s[at + i] = name[i];
}

// Rounds up to whole 16-byte paragraphs: 1 gives 16, 16 stays 16, 17 gives 32.
size_t paragraph_rounded(size_t n) { return (n + 15) & ~size_t(15); }

std::string name_of(const std::string& data)
{
    std::string name = data.substr(0, NAME_BYTES);
    return name.substr(0, name.find('\0'));
}

} // namespace

std::string job_problem(const Job& job)
{
    if (job.mode != COLOUR_TEXT_MODE && job.mode != MONO_TEXT_MODE)
        return "the monitor sets text mode 3 or 7";
    if (job.row < 0 || job.row > 24)
        return "the cursor must start on the screen";
    if (job.commands.empty() || job.commands.size() > COMMANDS_MAX)
        return "a job runs 1 to " + std::to_string(COMMANDS_MAX) + " commands";
    if (job.files.size() > JOB_FILES_MAX)
        return "a job carries at most " + std::to_string(JOB_FILES_MAX) + " files";
    for (const Command& c : job.commands) {
        if (job.files.count(c.program) == 0)
            return "the program " + c.program + " is not among the job's files";
        if (c.tail.size() > TAIL_TEXT_MAX)
            return "the command tail of " + c.program + " is too long";
    }
    for (const auto& [name, bytes] : job.files) {
        if (name.empty() || name.size() > 12)
            return "a file name has 1 to 12 characters: " + name;
    }
    return "";
}

std::string disk_image(const std::string& boot_sector, const std::string& monitor, const Job& job)
{
    std::string header(JOB_HEADER_BYTES, '\0');
    header.replace(JOB_MAGIC, 6, "VPJOB1");
    header[JOB_MODE] = char(job.mode);
    header[JOB_ROW] = char(job.row);
    header[JOB_DOS_KERNEL] = char(job.dos_kernel);
    header[JOB_WRITE_PROTECTED] = char(job.write_protected);
    put16(header, JOB_DISK_FAULT_AT, uint32_t(job.disk_fails_at));
    put16(header, JOB_DISK_FAULTS, uint32_t(job.disk_faults));
    put16(header, JOB_BREAK_AT, uint32_t(job.break_at));
    header[JOB_BREAK_FUNCTION] = char(job.break_function);
    if (!job.stdout_name.empty())
        put_name(header, JOB_STDOUT_NAME, job.stdout_name);
    put16(header, JOB_FILE_COUNT, uint32_t(job.files.size()));
    put16(header, JOB_COMMAND_COUNT, uint32_t(job.commands.size()));
    for (size_t i = 0; i < job.commands.size(); ++i) {
        // Bit i of this one byte stands for command i: commands 0 and 2 redirected give 05h.
        if (job.redirect_stdout || job.commands[i].stdout_to_file)
            header[JOB_STDOUT_COMMANDS] = char(header[JOB_STDOUT_COMMANDS] | 1 << i);
        size_t at = JOB_COMMANDS + i * COMMAND_BYTES;
        put_name(header, at, job.commands[i].program);
        const std::string& tail = job.commands[i].tail;
        // The length counts neither itself nor the CR: the tail " /?" is stored as 03 20 2F 3F 0D.
        header[at + COMMAND_TAIL] = char(tail.size());
        header.replace(at + COMMAND_TAIL + 1, tail.size(), tail);
        header[at + COMMAND_TAIL + 1 + tail.size()] = '\r';
    }
    std::string data;
    size_t entry = JOB_FILES;
    for (const auto& [name, bytes] : job.files) {
        put_name(header, entry, name);
        // The offset counts from the header's start and is taken before the contents are appended;
        // the size is the unpadded one. Files of 20 and 5 bytes start at JOB_HEADER_BYTES and 32
        // bytes after it.
        put32(header, entry + FILE_OFFSET, uint32_t(JOB_HEADER_BYTES + data.size()));
        put32(header, entry + FILE_SIZE, uint32_t(bytes.size()));
        data += bytes;
        data.resize(paragraph_rounded(data.size()), '\0');
        entry += FILE_ENTRY_BYTES;
    }
    put32(header, JOB_BYTES, uint32_t(JOB_HEADER_BYTES + data.size()));

    std::string image = boot_sector;
    // Fixed sizes put the job right behind the monitor's sectors. resize also cuts, so a monitor
    // longer than MONITOR_SECTORS would lose its end.
    image.resize(SECTOR_BYTES, '\0');
    image += monitor;
    image.resize(size_t(SECTOR_BYTES) * (1 + MONITOR_SECTORS), '\0');
    image += header;
    image += data;
    return image;
}

// A frame is the mark, a type byte, a 32-bit length, the data, a byte sum of the data and a
// closing brace. With 3 bytes of data, these start 9 bytes after the mark's first, the sum is at
// 12, the brace at 13, and the search goes on at 14.
std::vector<Record> find_records(const std::string& stream)
{
    std::vector<Record> records;
    size_t at = stream.find(MARK);
    while (at != std::string::npos) {
        size_t data_at = at + MARK.size() + 5;
        if (data_at > stream.size())
            break;
        uint32_t length = get32(stream, at + MARK.size() + 1);
        size_t end = data_at + length;
        // The length is held against the stream's size first, because a garbled one could wrap end
        // where size_t has 32 bits.
        bool framed = length <= stream.size() && end + 2 <= stream.size() && stream[end + 1] == '}';
        if (framed) {
            uint8_t sum = 0;
            for (size_t i = data_at; i < end; ++i)
                sum = uint8_t(sum + uint8_t(stream[i]));
            framed = sum == uint8_t(stream[end]);
        }
        if (!framed) {
            // Goes on one byte after the false mark, not after its claimed length, so that a good
            // record inside that span is still found. After a good record the search skips its
            // data, where a mark is only content.
            at = stream.find(MARK, at + 1);
            continue;
        }
        records.push_back(Record{stream[at + MARK.size()], stream.substr(data_at, length)});
        at = stream.find(MARK, end + 2);
    }
    return records;
}

// A known record of the wrong size is passed over without a fault and leaves its fields at their
// defaults, so -1 or an empty string means that nothing usable arrived.
Report read_report(const std::vector<Record>& records)
{
    Report r;
    for (const Record& rec : records) {
        const std::string& d = rec.data;
        switch (rec.type) {
        case RECORD_START:
            if (d.size() == BDA_BYTES + PALETTE_REGISTERS) {
                r.start_bda = d.substr(0, BDA_BYTES);
                r.start_palette = d.substr(BDA_BYTES);
            }
            break;
        case RECORD_TRAITS:
            if (d.size() == 3) {
                r.scroll_fill = uint8_t(d[0]);
                r.mono_window = d[1];
                r.colour_window = d[2];
            }
            break;
        case RECORD_EXIT:
            // The paragraphs come low byte first: 10h 02h is 0210h, or 528.
            if (d.size() == 5)
                r.exits.push_back(Exit{uint8_t(d[0]), d[1] != 0, uint8_t(d[2]), uint8_t(d[3]) | uint8_t(d[4]) << 8});
            break;
        case RECORD_VIDEO:
            if (d.size() == 5 + BDA_BYTES) {
                r.mode = uint8_t(d[0]);
                r.cursor_row = uint8_t(d[1]);
                r.cursor_col = uint8_t(d[2]);
                r.cursor_start = uint8_t(d[3]);
                r.cursor_end = uint8_t(d[4]);
                r.bda = d.substr(5);
            }
            break;
        case RECORD_PAGE:
            r.page = d;
            break;
        case RECORD_FILE:
            // A file sent twice keeps its last contents; a record of just the name is an empty
            // file.
            if (d.size() >= NAME_BYTES)
                r.files[name_of(d)] = d.substr(NAME_BYTES);
            break;
        case RECORD_NAMES:
            for (size_t at = 0; at + NAME_BYTES <= d.size(); at += NAME_BYTES)
                r.names.push_back(name_of(d.substr(at, NAME_BYTES)));
            break;
        case RECORD_FAULT:
            r.faults.push_back(d);
            break;
        case RECORD_END:
            r.complete = true;
            break;
        default:
            // Counted as a fault, so that a test expecting none notices a monitor that sends more
            // than this reader knows.
            r.faults.push_back(std::string("a record of unknown type ") + rec.type);
            break;
        }
    }
    return r;
}

std::string screen_and_cursor(const Report& report)
{
    std::string s = report.page;
    s.push_back(char(report.cursor_row));
    s.push_back(char(report.cursor_col));
    return s;
}

} // namespace firmware
