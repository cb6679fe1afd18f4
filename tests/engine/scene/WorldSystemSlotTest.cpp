/*
 * Checks that a world keeps attached systems by type: two worlds can hold different systems of one
 * type, an absent type gives null, and detaching takes effect just for the very object that was
 * attached, leaving systems of other types in place.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace engine::test {
namespace {

struct PhysicsLike {
    int id = 0;
};
struct UiLike {
    int id = 0;
};

TEST(WorldSystemSlot, EachWorldFindsItsOwnSystemByType) {
    World a;
    World b;
    PhysicsLike pa{1}, pb{2};
    UiLike ua{3};
    a.AttachSystem(pa);
    a.AttachSystem(ua);
    b.AttachSystem(pb);
    EXPECT_EQ(a.System<PhysicsLike>(), &pa);
    EXPECT_EQ(a.System<UiLike>(), &ua);
    EXPECT_EQ(b.System<PhysicsLike>(), &pb);
    EXPECT_EQ(b.System<UiLike>(), nullptr);

    PhysicsLike other{4};
    a.DetachSystem(other);  // not the attached one: no effect
    EXPECT_EQ(a.System<PhysicsLike>(), &pa);
    a.DetachSystem(pa);
    EXPECT_EQ(a.System<PhysicsLike>(), nullptr);
    EXPECT_EQ(a.System<UiLike>(), &ua);
}

}  // namespace
}  // namespace engine::test
