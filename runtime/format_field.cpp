// The field around each conversion: sign, padding and the body's bytes.
#include "runtime/format_field.h"

namespace format_internal {

FormatConversion conversion;
FormatSink out_sink;

namespace {

// One copy, called: the field has three runs of padding.
[[gnu::noinline]] void put_repeated(char c, int n)
{
    for (int i = 0; i < n; ++i)
        put(c);
}

} // namespace

char field_sign(bool negative)
{
    if (negative)
        return '-';
    if (has_flag(FLAG_PLUS))
        return '+';
    if (has_flag(FLAG_SPACE))
        return ' ';
    return 0;
}

int precision_or(int otherwise, int cap)
{
    int p = conversion.precision;
    return p < 0 ? otherwise : p > cap ? cap : p;
}

void field_put(char sign, const char* body, int length, bool zero_pad)
{
    int pad = conversion.width - length - (sign ? 1 : 0);
    if (pad < 0)
        pad = 0;
    bool left = has_flag(FLAG_LEFT);
    put_repeated(' ', left || zero_pad ? 0 : pad);
    if (sign)
        put(sign);
    put_repeated('0', !left && zero_pad ? pad : 0);
    for (int i = 0; i < length; ++i)
        put(body[i]);
    put_repeated(' ', left ? pad : 0);
}

} // namespace format_internal
