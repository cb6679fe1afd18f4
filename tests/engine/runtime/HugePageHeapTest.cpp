#include <array>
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
    long residentKb = 0;
    long hugeKb = 0;  // of the resident, in huge pages
};

long Kb(const std::string& line) { return std::stol(line.substr(line.find(':') + 1)); }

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
        if (out.empty()) continue;
        if (line.rfind("Rss:", 0) == 0) out.back().residentKb = Kb(line);
        if (line.rfind("AnonHugePages:", 0) == 0) out.back().hugeKb = Kb(line);
        if (line.rfind("VmFlags:", 0) != 0) continue;
        std::istringstream words(line.substr(8));
        for (std::string flag; words >> flag;) out.back().advised = out.back().advised || flag == "hg";
    }
    return out;
}

const Mapping* Holding(const std::vector<Mapping>& mappings, const void* object) {
    const auto at = reinterpret_cast<std::uintptr_t>(object);
    for (const Mapping& m : mappings)
        if (at >= m.from && at < m.to) return &m;
    return nullptr;
}

TEST(HugePageHeapTest, LoadedObjectsEndInHugePagesAndTheFreeRoomStaysUntouched) {
    if (!HugePageHeap::Enable()) GTEST_SKIP() << "this allocator or kernel takes no huge-page advice";
    const void* top = sbrk(0);
    EXPECT_TRUE(HugePageHeap::Enable());
    EXPECT_EQ(sbrk(0), top) << "a later call grows nothing";
    // As a level's load makes them: many small objects, one after another, 16 MiB of them. The first may
    // reuse memory freed before; the rest come from the heap's room.
    constexpr int kObjects = 1 << 16;
    std::vector<std::unique_ptr<std::array<char, 240>>> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<std::array<char, 240>>());
    const bool gathered = HugePageHeap::SettleNow();
    const std::vector<Mapping> mappings = Mappings();
    if (mappings.empty()) GTEST_SKIP() << "no /proc/self/smaps to read the mappings from";
    const Mapping* heap = Holding(mappings, objects.back().get());
    ASSERT_NE(heap, nullptr);
    if (heap->advised) {
        // Advised at once: the objects' own faults brought huge pages in, where the kernel had them.
        int advised = 0;
        for (const auto& object : objects) {
            const Mapping* m = Holding(mappings, object.get());
            advised += m && m->advised ? 1 : 0;
        }
        EXPECT_GE(advised, kObjects * 95 / 100);
        EXPECT_FALSE(gathered) << "an advised heap is not gathered";
        return;
    }
    // Gathered after the load: into huge pages, but only the part in use. The 256 MiB of room above it
    // stay as they were, mostly never touched.
    ASSERT_TRUE(gathered) << "neither advised nor gathered";
    EXPECT_GE(heap->hugeKb, 8 << 10);
    EXPECT_LT(heap->residentKb, 128 << 10);
}

}  // namespace
}  // namespace engine
