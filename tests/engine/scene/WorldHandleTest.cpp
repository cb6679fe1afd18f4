// Weak handles are bound to the world that made them: an id of a world that
// has ended, or of another live world, never resolves to an object it did not name.
#include <gtest/gtest.h>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

struct Lamp final : Component {
    int watts = 60;
};
struct Door final : Component {
    bool open = false;
};

TEST(WorldHandle, HandleOfAnEndedWorldResolvesToNothingInTheNextOneAtTheSameSlot) {
    Ref<Lamp> stale;
    {
        World first;
        stale = first.CreateObject("Room")->AddComponent<Lamp>();
        ASSERT_TRUE(stale);
    }
    // The same steps in a fresh world hand out the same slot and generation,
    // this time to a component of another type.
    World second;
    Door* door = second.CreateObject("Room")->AddComponent<Door>();
    ASSERT_EQ(door->Id().slot, stale.Id().slot);
    ASSERT_EQ(door->Id().generation, stale.Id().generation);
    EXPECT_NE(door->Id(), stale.Id());
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_FALSE(stale);
    EXPECT_EQ(second.Resolve(stale.Id()), nullptr);
    EXPECT_EQ(World::Find(stale.Id()), nullptr);
}

TEST(WorldHandle, HandleResolvesInItsOwnWorldWhicheverWorldIsCurrent) {
    auto a = std::make_unique<World>();
    Lamp* lamp = a->CreateObject("Hall")->AddComponent<Lamp>();
    const Ref<Lamp> ref = lamp;
    World b;  // now current
    b.CreateObject("Hall")->AddComponent<Lamp>();
    ASSERT_EQ(&World::Current(), &b);

    EXPECT_EQ(ref.Get(), lamp);
    EXPECT_EQ(&World::Of(*lamp), a.get());
    EXPECT_EQ(b.Resolve(ref.Id()), nullptr);
    EXPECT_EQ(a->Resolve(ref.Id()), lamp);

    a.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(&World::Current(), &b);
}

TEST(WorldHandle, IdsOfTwoWorldsAtTheSameSlotAreDistinctKeys) {
    World a;
    World b;
    const ObjectId inA = a.CreateObject("X")->Id();
    const ObjectId inB = b.CreateObject("X")->Id();
    ASSERT_EQ(inA.Packed(), inB.Packed());
    EXPECT_NE(inA, inB);
    EXPECT_NE(std::hash<ObjectId>()(inA), std::hash<ObjectId>()(inB));
}

#ifndef NDEBUG
TEST(WorldHandleDeathTest, ResolvingToAnotherTypeIsCaughtInDebugBuilds) {
    World world;
    Door* door = world.CreateObject("Room")->AddComponent<Door>();
    Ref<Lamp> wrong;
    wrong.SetId(door->Id());
    EXPECT_DEATH(wrong.Get(), "another type");
}

TEST(WorldHandleDeathTest, CurrentWithoutAWorldIsCaughtInDebugBuilds) {
    ASSERT_EQ(World::TryCurrent(), nullptr);
    EXPECT_DEATH(World::Current(), "no world is current");
}
#endif

}  // namespace
}  // namespace engine::test
