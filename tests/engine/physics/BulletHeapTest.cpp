// Bullet's own memory: freed blocks come back by size class, what cannot be served is counted as a miss,
// and every block stays a plain malloc block whoever frees it.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <LinearMath/btAlignedAllocator.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "engine/physics/BulletHeap.h"

namespace engine::test {
namespace {

long long hookCalls = 0;
std::size_t lastMissSize = 0;
void CountMiss(std::size_t size) {
    ++hookCalls;
    lastMissSize = size;
}

class BulletHeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!BulletHeap::Pooled()) GTEST_SKIP() << "sanitizer builds keep no blocks";
        BulletHeap::Install();
        BulletHeap::SetMissHook(&CountMiss);
        hookCalls = 0;
    }
    void TearDown() override {
        BulletHeap::SetMissHook(nullptr);
        btAlignedAllocSetCustom(nullptr, nullptr);
    }
};

TEST_F(BulletHeapTest, AFreedBlockIsHandedOutAgainForAnySizeOfItsClass) {
    struct Case {
        std::size_t first, again;
    };
    for (const Case c : {Case{40, 64}, Case{64, 33}, Case{100, 128}, Case{3000, 4096}, Case{60000, 40000}}) {
        void* block = BulletHeap::Allocate(c.first);
        ASSERT_NE(block, nullptr);
        const long long misses = BulletHeap::Misses();
        BulletHeap::Free(block);
        EXPECT_EQ(BulletHeap::Allocate(c.again), block) << c.first << " then " << c.again;
        EXPECT_EQ(BulletHeap::Misses(), misses);
        BulletHeap::Free(block);
    }
}

TEST_F(BulletHeapTest, WhatNoKeptBlockServesIsAMissOfItsClassSize) {
    // Past the largest class every request goes to the heap, at its own size, and goes back to it: such
    // a block is not kept for the largest class, which no request of its size would ever come to.
    std::vector<void*> largest;
    for (long long before = BulletHeap::Misses(); BulletHeap::Misses() == before;)
        largest.push_back(BulletHeap::Allocate(65536));
    const long long calls = hookCalls;
    void* big = BulletHeap::Allocate(200000);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(hookCalls, calls + 1);
    EXPECT_EQ(lastMissSize, 200000u);
    BulletHeap::Free(big);
    largest.push_back(BulletHeap::Allocate(65536));
    EXPECT_EQ(hookCalls, calls + 2) << "the big block was kept for the largest class";
    EXPECT_EQ(lastMissSize, 65536u);
    for (void* b : largest) BulletHeap::Free(b);
    // A class used up: the blocks past the kept ones are misses, each at the class's size.
    std::vector<void*> taken;
    for (int i = 0; i < 2000; ++i) taken.push_back(BulletHeap::Allocate(3000));
    EXPECT_GT(hookCalls, 1);
    EXPECT_EQ(lastMissSize, 4096u);
    for (void* b : taken) BulletHeap::Free(b);
}

TEST_F(BulletHeapTest, RefillPutsBlocksByAgainAfterALoadUsedThemUp) {
    std::vector<void*> taken;
    for (int i = 0; i < 3000; ++i) taken.push_back(BulletHeap::Allocate(100));
    // Kept for good: nothing goes back, as with a level's static colliders.
    BulletHeap::Refill();
    const long long misses = BulletHeap::Misses();
    std::vector<void*> run;
    for (int i = 0; i < 100; ++i) run.push_back(BulletHeap::Allocate(100));
    EXPECT_EQ(BulletHeap::Misses(), misses) << "a run's new pairs come from the refilled blocks";
    for (void* b : run) BulletHeap::Free(b);
    for (void* b : taken) std::free(b);  // plain malloc blocks: any allocator may free them
}

TEST_F(BulletHeapTest, BlocksOfThePlainHeapAndOfBulletsObjectsGoBackAndForth) {
    // A block made before the heap was put in is taken back and served like its own.
    void* plain = std::malloc(64);
    BulletHeap::Free(plain);
    const long long misses = BulletHeap::Misses();
    void* served = BulletHeap::Allocate(64);
    EXPECT_EQ(served, plain);
    EXPECT_EQ(BulletHeap::Misses(), misses);
    std::free(served);  // and one of its blocks may go back to the plain heap
    // Bullet's own allocations come to it once installed: with its class used up, Bullet's request is a
    // miss; freed, its block serves Bullet's next request of that size, and a shape of Bullet's too.
    std::vector<void*> drained;
    for (long long before = BulletHeap::Misses(); BulletHeap::Misses() == before;)
        drained.push_back(BulletHeap::Allocate(100));
    const long long calls = hookCalls;
    void* bullets = btAlignedAlloc(100, 16);
    EXPECT_EQ(hookCalls, calls + 1);
    btAlignedFree(bullets);
    void* again = btAlignedAlloc(100, 16);
    EXPECT_EQ(hookCalls, calls + 1) << "Bullet's second request took its first block";
    btAlignedFree(again);
    auto* box = new btBoxShape(btVector3(2, 2, 2));
    EXPECT_FLOAT_EQ(box->getHalfExtentsWithMargin().x(), 2.0f);
    delete box;
    for (void* b : drained) BulletHeap::Free(b);
}

}  // namespace
}  // namespace engine::test
