// The digit text: digits come out of the big number lowest first, so they
// are written from the end of the buffer towards its front.
#include "runtime/format_digits.h"

#include "runtime/format.h"
#include "runtime/format_bignum.h"

namespace format_internal {

namespace {

// %f of a double near 2^1024: 309 integer digits, the highest precision
// and the rounding digit; one more in front for a rounding carry.
constexpr int ROOM = 309 + FORMAT_PRECISION_MAX + 1 + 1;

// The digits are text[first .. first + count).  Static like the big
// number: one value at a time, and too big for the DOS stack.
char text[ROOM];
int first;
int count;

} // namespace

int digits_take(uint16_t base, int min_count, bool upper)
{
    first = ROOM;
    while (!big_is_zero() || ROOM - first < min_count) {
        int d = big_divide(base);
        text[--first] = static_cast<char>(d < 10 ? '0' + d : (upper ? 'A' : 'a') + d - 10);
    }
    count = ROOM - first;
    return count;
}

void digits_prefix_zero()
{
    text[--first] = '0';
    ++count;
}

const char* digits_text() { return text + first; }

int digits_count() { return count; }

bool digits_round(int keep, bool dropped)
{
    char* d = text + first;
    for (int i = keep + 1; i < count; ++i) {
        if (d[i] != '0')
            dropped = true;
    }
    // The digit in front of the first one is a '0' that takes the carry.
    d[-1] = '0';
    char last = d[keep - 1];
    char next = keep < count ? d[keep] : '0';
    count = keep;
    if (next > '5' || (next == '5' && (dropped || (last & 1) != 0))) {
        int i = keep - 1;
        while (d[i] == '9')
            d[i--] = '0';
        ++d[i];
        if (i < 0) {
            --first;
            ++count;
            return true;
        }
    }
    return false;
}

char digits_at(int index) { return index >= 0 && index < count ? text[first + index] : '0'; }

} // namespace format_internal
