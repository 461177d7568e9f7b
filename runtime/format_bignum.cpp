// The big number behind the formatter's digits, in 16-bit limbs so that
// each step is one 32-bit multiply or divide on the 386.
#include "runtime/format_bignum.h"

namespace format_internal {

namespace {

// The largest value is a double near 2^1024 times 10^101 (%f with the
// highest precision and its rounding digit): 1360 bits.
constexpr int LIMBS = 88;

// The number, lowest limb first, and the limbs in use (the top one is
// non-zero; none for zero).  There is one number because the formatter
// converts one value at a time; it is static because it is too big for
// the DOS program's stack to carry through every call.
uint16_t limb[LIMBS];
int length;
bool dropped; // whether big_scale dropped a non-zero fraction since big_set

} // namespace

void big_set(const uint16_t* words, int count)
{
    length = 0;
    dropped = false;
    for (int i = 0; i < count; ++i) {
        limb[i] = words[i];
        if (words[i] != 0)
            length = i + 1;
    }
}

bool big_is_zero() { return length == 0; }

void big_multiply(uint16_t factor)
{
    uint32_t carry = 0;
    for (int i = 0; i < length; ++i) {
        carry += uint32_t(limb[i]) * factor;
        limb[i] = static_cast<uint16_t>(carry);
        carry >>= 16;
    }
    if (carry != 0)
        limb[length++] = static_cast<uint16_t>(carry);
}

uint16_t big_divide(uint16_t divisor)
{
    uint32_t rest = 0;
    for (int i = length - 1; i >= 0; --i) {
        rest = rest << 16 | limb[i];
        limb[i] = static_cast<uint16_t>(rest / divisor);
        rest %= divisor;
    }
    // A quotient is at most one limb shorter than the number divided.
    if (length > 0 && limb[length - 1] == 0)
        --length;
    return static_cast<uint16_t>(rest);
}

bool big_dropped() { return dropped; }

void big_scale(uint16_t base, int power)
{
    while (power != 0) {
        // As many factors of base as one limb holds, in one step.
        uint32_t factor = 1;
        int step = power > 0 ? 1 : -1;
        while (power != 0 && factor * base <= 0xFFFF) {
            factor *= base;
            power -= step;
        }
        if (step > 0)
            big_multiply(static_cast<uint16_t>(factor));
        else if (big_divide(static_cast<uint16_t>(factor)) != 0)
            dropped = true;
    }
}

} // namespace format_internal
