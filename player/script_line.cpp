// The script line reader.  Texts go into a pool of the data segment, so
// that the routines get a real-mode address for them; the pool is used
// again for every line.
#include "player/script_line.h"
#include "runtime/text.h"

#include "player/player.h"
#include "screen/vid.h"

namespace {

constexpr int REGIONS = 4;
PROGRAM_DATA SavedRegion player_regions[REGIONS]; // buf0 .. buf3

// Room for a line of up to PLAYER_LINE_MAX characters, so parse_text makes no bounds check: a text
// stores no more bytes than it has characters between its quotes, and each of the ARGS_MAX
// arguments adds at most one NUL.
constexpr int TEXT_POOL_BYTES = PLAYER_LINE_MAX + ARGS_MAX;
PROGRAM_DATA char text_pool[TEXT_POOL_BYTES];
PROGRAM_DATA int text_pool_used = 0;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_word_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "..." with \xNN escapes, from p (at the opening quote); gives the end.
const char* parse_text(char* p, Arg& arg, char** end)
{
    char* start = text_pool + text_pool_used;
    int n = 0;
    ++p;
    while (*p != '"') {
        if (*p == '\0')
            return "a text without its closing quote";
        char c = *p++;
        if (c == '\\') {
            int high = p[0] == 'x' ? hex_digit(p[1]) : -1;
            // Each digit is looked at only if what precedes it is right, so a line ending inside
            // an escape is not read past its NUL. \x41 gives 4 * 16 + 1 = 65; \x22 stores a quote
            // without ending the text.
            int low = high >= 0 ? hex_digit(p[2]) : -1;
            if (low < 0)
                return "a backslash that is not \\xNN";
            c = static_cast<char>(high * 16 + low);
            p += 3;
        }
        start[n++] = c;
    }
    start[n] = '\0';
    text_pool_used += n + 1;
    arg.kind = ARG_TEXT;
    arg.address = real_address_of(start);
    arg.length = n;
    *end = p + 1;
    return nullptr;
}

// Decimal or 0x-hex, an optional minus; must fit 16 bits.
const char* parse_number(const char* token, Arg& arg)
{
    const char* p = token;
    bool negative = *p == '-';
    if (negative)
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // Refuses a lone minus and a bare 0x.
    if (*p == '\0')
        return "is not a number";
    int32_t value = 0;
    for (; *p != '\0'; ++p) {
        // hex_digit serves both bases: in 1A without 0x, the A gives 10, which is not below base
        // 10.
        int d = hex_digit(*p);
        if (d < 0 || d >= base)
            return "is not a number";
        value = value * base + d;
        // Tested at each digit, so the int32_t cannot overflow however long the token is.
        if (value > 0xFFFF)
            return "does not fit 16 bits";
    }
    if (negative)
        value = -value;
    // The range is -32768 to 65535: -40000 passes the test in the loop and is refused here.
    if (value < -0x8000)
        return "does not fit 16 bits";
    arg.kind = ARG_NUMBER;
    arg.number = value;
    return nullptr;
}

const char* parse_word(char* token, Arg& arg)
{
    static const char* const REGION_NAMES[REGIONS] = {"buf0", "buf1", "buf2", "buf3"};
    for (int i = 0; i < REGIONS; ++i) {
        if (texts_equal(token, REGION_NAMES[i])) {
            arg.kind = ARG_REGION;
            arg.address = real_address_of(&player_regions[i]);
            return nullptr;
        }
    }
    // A bare word thus cannot begin with a digit or a minus: 2nd is refused as a number.
    if ((token[0] >= '0' && token[0] <= '9') || token[0] == '-')
        return parse_number(token, arg);
    for (const char* p = token; *p != '\0'; ++p) {
        if (!is_word_char(*p))
            return "is not a number, a text or a buffer";
    }
    arg.kind = ARG_WORD;
    arg.word = token;
    return nullptr;
}

} // namespace

const char* parse_script_line(char* line, ScriptLine& out)
{
    // The texts of the line before are overwritten from here on, so their addresses hold only
    // until the next call.
    text_pool_used = 0;
    out.bad_token = nullptr;
    out.name = nullptr;
    out.arg_count = 0;
    char* p = line;
    while (is_blank(*p))
        ++p;
    if (*p == '\0' || *p == '#')
        return nullptr;
    out.name = p;
    while (is_word_char(*p))
        ++p;
    if (*p != '\0' && *p != '#' && !is_blank(*p))
        return "a routine name is made of letters, digits and _";
    for (;;) {
        // Must be noted before the NUL that ends the name or argument is written, as that NUL may
        // replace the # that ends the line.
        bool ended = *p == '\0' || *p == '#';
        *p = '\0';
        if (ended)
            return nullptr;
        ++p;
        while (is_blank(*p))
            ++p;
        if (*p == '\0' || *p == '#')
            return nullptr;
        if (out.arg_count == ARGS_MAX)
            return "too many arguments";
        Arg& arg = out.args[out.arg_count++];
        if (*p == '"') {
            const char* problem = parse_text(p, arg, &p);
            if (problem != nullptr)
                return problem;
            if (*p != '\0' && *p != '#' && !is_blank(*p))
                return "a text must be followed by a blank";
            continue;
        }
        char* token = p;
        while (*p != '\0' && *p != '#' && !is_blank(*p))
            ++p;
        // Put back after parsing, since the top of the loop must still see whether a blank or the
        // line's end follows; it then writes the NUL again, which keeps arg.word terminated.
        char saved = *p;
        *p = '\0';
        const char* problem = parse_word(token, arg);
        if (problem != nullptr) {
            out.bad_token = token; // left NUL-terminated for the message
            return problem;
        }
        *p = saved;
    }
}
