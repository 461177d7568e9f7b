// CTORS.COM, built with the library kit by its test: static constructors
// run before program_main, in the order of their definitions, and an
// object with a destructor links.
#include "machine/program.h"
#include "runtime/console.h"

namespace {

int constructed = 0;

struct Step {
    int order;
    Step() : order(++constructed) {}
    ~Step() { constructed = -1; }
};

Step first;
Step second;

} // namespace

int program_main(int, char**)
{
    console_print("%d %d %d\n", first.order, second.order, constructed);
    return constructed;
}
