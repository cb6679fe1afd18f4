#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/runtime/HugePageHeap.h"

namespace engine {
namespace {

struct Mapping {
    std::uintptr_t from = 0, to = 0;
    bool advised = false;  // "hg" among its flags: advised with MADV_HUGEPAGE
};

std::vector<Mapping> Mappings() {
    std::vector<Mapping> out;
    std::ifstream smaps("/proc/self/smaps");
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream head(line);
        Mapping m;
        char dash = 0;
        // A mapping's first line is its range, "from-to perms ...": the lines after it are about it.
        if (head >> std::hex >> m.from >> dash >> m.to && dash == '-') {
            out.push_back(m);
            continue;
        }
        if (out.empty() || line.rfind("VmFlags:", 0) != 0) continue;
        std::istringstream words(line.substr(8));
        for (std::string flag; words >> flag;) out.back().advised = out.back().advised || flag == "hg";
    }
    return out;
}

TEST(HugePageHeapTest, ObjectsMadeAfterwardsLieInMemoryAdvisedForHugePages) {
    if (!HugePageHeap::Enable()) GTEST_SKIP() << "this allocator or kernel takes no huge-page advice";
    const void* top = sbrk(0);
    EXPECT_TRUE(HugePageHeap::Enable());
    EXPECT_EQ(sbrk(0), top) << "a later call grows nothing";
    // As a level's load makes them: many small objects, one after another. The first may reuse memory
    // freed before; the rest come from the advised room.
    std::vector<std::unique_ptr<double>> objects;
    for (int i = 0; i < 20000; ++i) objects.push_back(std::make_unique<double>(i));
    const std::vector<Mapping> mappings = Mappings();
    if (mappings.empty()) GTEST_SKIP() << "no /proc/self/smaps to read the mappings from";
    int advised = 0;
    for (const auto& object : objects) {
        const auto at = reinterpret_cast<std::uintptr_t>(object.get());
        for (const Mapping& m : mappings)
            if (at >= m.from && at < m.to) advised += m.advised ? 1 : 0;
    }
    EXPECT_GE(advised, 19000);
}

}  // namespace
}  // namespace engine
