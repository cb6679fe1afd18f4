#include <gtest/gtest.h>

#include "engine/runtime/Prefetch.h"

namespace engine {
namespace {

// A prefetch changes no result, so only the machine code shows whether one is made. An optimiser that
// takes a prefetching helper for one without effects drops its calls and every request with them.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)

struct ThreeLines {
    char bytes[150];
};

// In a section of its own, so that the test reads exactly this function's code.
[[gnu::noinline, gnu::used, gnu::section("sidestunt_prefetch_probe")]] void AskForTwo(const ThreeLines* a,
                                                                                      const void* b) {
    PrefetchObject(a);
    PrefetchBytes(b, 20);
}

extern "C" const unsigned char __start_sidestunt_prefetch_probe[];
extern "C" const unsigned char __stop_sidestunt_prefetch_probe[];

int PrefetchesIn(const unsigned char* from, const unsigned char* to) {
    int found = 0;
    // prefetcht0 is 0F 18 with 1 in the ModRM byte's reg field.
    for (const unsigned char* at = from; at + 2 < to; ++at)
        if (at[0] == 0x0F && at[1] == 0x18 && ((at[2] >> 3) & 7) == 1) ++found;
    return found;
}

TEST(PrefetchTest, TheRequestsStayInTheCodeThatAsks) {
    volatile auto keep = &AskForTwo;
    (void)keep;
    EXPECT_GE(PrefetchesIn(__start_sidestunt_prefetch_probe, __stop_sidestunt_prefetch_probe), 2);
}

#endif

}  // namespace
}  // namespace engine
