// The formatter's text for the cases of tests/support/format_cases.h, one
// a line.  Built twice: for the host, and as a bare i386 Linux program with
// the DOS program's compiler flags (-m32 in place of -m16, which makes the
// same code for 16-bit mode), so that `make dos-check` compares the DOS
// build's integer arithmetic with the host's without running DOS.
// Integers are kept to 32 bits, which long has in the DOS build, so that
// both read the same value.

#include "tests/support/format_cases.h"
#include "runtime/format.h"

#include <stdarg.h>

using namespace format_cases;

namespace {

constexpr long CASES_PER_FAMILY = 20000;

void write_out(const char* text, int length);

// Output is gathered and written in large blocks.
char output[1 << 16];
int output_length;

void flush()
{
    write_out(output, output_length);
    output_length = 0;
}

void collect(uint8_t byte)
{
    if (output_length == sizeof output)
        flush();
    output[output_length++] = static_cast<char>(byte);
}

void print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    format_to(collect, format, args);
    va_end(args);
}

void dump()
{
    for (int family = 0; family < FAMILY_COUNT; ++family) {
        Random random{0x5EED0000u + static_cast<uint64_t>(family)};
        for (long i = 0; i < CASES_PER_FAMILY; ++i) {
            Case c = make_case(random, static_cast<Family>(family));
            if (c.letter == 'd' || c.letter == 'i')
                c.bits = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(c.bits)));
            else if (!is_double(c.letter))
                c.bits = static_cast<uint32_t>(c.bits);
            print("%s\t", c.format);
            call(print, c);
            collect('\n');
        }
    }
    flush();
}

} // namespace

#ifdef FORMAT_DUMP_I386

namespace {

int linux_call(int number, int b, const void* c, int d)
{
    int result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(b), "c"(c), "d"(d) : "memory");
    return result;
}

void write_out(const char* text, int length)
{
    while (length > 0) {
        int written = linux_call(4, 1, text, length);
        if (written <= 0)
            break;
        text += written;
        length -= written;
    }
}

} // namespace

extern "C" [[noreturn]] void _start()
{
    dump();
    linux_call(1, 0, nullptr, 0);
    for (;;) {
    }
}

#else

#include <cstdio>

namespace {

void write_out(const char* text, int length) { std::fwrite(text, 1, static_cast<size_t>(length), stdout); }

} // namespace

int main()
{
    dump();
    return 0;
}

#endif
