#include "app/title.h"

#include "app/banner.h"
#include "app/version.h"
#include "machine/machine.h"
#include "runtime/format.h"

namespace {

// The title with its version (app/version.h) written in at build time, as
// "%.2f" would write it, so that the banner prints it as plain text.  It
// must fit between column 4 and the frame's right edge.  The program holds
// it only encoded.

constexpr char TITLE_BEFORE_VERSION[] = "VIDPROBE ";
constexpr char TITLE_AFTER_VERSION[] = "  -  display adapter and Chinese system detector";
constexpr int VERSION_HUNDREDTHS = static_cast<int>(VIDPROBE_VERSION * 100 + 0.5);
static_assert(VERSION_HUNDREDTHS >= 100 && VERSION_HUNDREDTHS <= 999, "the title writes the version as d.dd");

struct TitleText {
    char text[sizeof TITLE_BEFORE_VERSION - 1 + 4 + sizeof TITLE_AFTER_VERSION];
};

constexpr TitleText title_text()
{
    TitleText t{};
    unsigned n = 0;
    for (unsigned i = 0; i + 1 < sizeof TITLE_BEFORE_VERSION; ++i)
        t.text[n++] = TITLE_BEFORE_VERSION[i];
    t.text[n++] = static_cast<char>('0' + VERSION_HUNDREDTHS / 100);
    t.text[n++] = '.';
    t.text[n++] = static_cast<char>('0' + VERSION_HUNDREDTHS / 10 % 10);
    t.text[n++] = static_cast<char>('0' + VERSION_HUNDREDTHS % 10);
    for (char c : TITLE_AFTER_VERSION)
        t.text[n++] = c;
    return t;
}

constexpr TitleText TITLE = title_text();
static_assert(format_holds_only_text(TITLE.text) && format_text_count(TITLE.text) == 0,
              "the banner writes the title with the short writer of plain texts, and gives it no text");
static_assert(sizeof TITLE.text > 1 && BANNER_TEXT_COL + (sizeof TITLE.text - 1) <= BANNER_RIGHT,
              "the title fits between its column and the frame's right edge");

uint16_t record_length(const uint8_t* record) { return make_word(record[1], record[0]); }

} // namespace

// By name for VIDPROBE's 8086 path, which decodes it as it writes it.
PROGRAM_DATA constinit EncodedTitle<sizeof TITLE.text> title_record = encode_title(TITLE.text);

uint8_t* stored_title() { return title_record.bytes; }

uint8_t* title_decode(uint8_t* record)
{
    uint8_t* text = record + 2;
    uint16_t n = record_length(record);
    // From the end backwards, so that each step still sees its encoded
    // predecessor.
    for (uint16_t i = n; i > 1;) {
        --i;
        text[i] = static_cast<uint8_t>(text[i] - text[i - 1]);
    }
    if (n >= 1)
        text[0] = static_cast<uint8_t>(text[0] - record[0]);
    return text;
}

uint8_t* title_encode(uint8_t* text)
{
    uint8_t* record = text - 2;
    uint16_t n = record_length(record);
    uint8_t sum = record[0];
    for (uint16_t i = 0; i < n; ++i) {
        sum = static_cast<uint8_t>(sum + text[i]);
        text[i] = sum;
    }
    return record;
}
