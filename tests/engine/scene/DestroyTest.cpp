/*
 * Checks how objects, components and whole worlds go away, and what is left of references to them.
 * Destroy puts the end off until the frame closes, while DestroyImmediate acts within the call.
 * The tests hold Refs, which turn false once their target is gone, and look objects up by name,
 * since a raw pointer cannot tell that its object has died.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Ref.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class DestroyTest : public WorldTest {};

TEST_F(DestroyTest, DeferredDestroyKeepsReferencesUntilTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform().SetParent(&parent->transform());
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<Recorder> recorder = child->AddComponent<Recorder>();
    Take();

    world.Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->IsDestroyPending());
    // A frame of zero length still reaches its end, where pending destroys are carried out. The
    // raw pointers above must not be used after this.
    Frames(1, 0.0);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_FALSE(recorder);
    EXPECT_EQ(recorder.Get(), nullptr);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
}

TEST_F(DestroyTest, ImmediateDestroyOfObjectAndOfComponent) {
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> first = go->AddComponent<Recorder>();
    Ref<Recorder> second = go->AddComponent<Recorder>();
    Take();

    world.DestroyImmediate(first.Get());
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(Take(), (Lines{"A:OnDisable", "A:OnDestroy"}));
    EXPECT_EQ(go->Components().size(), 2u);  // the transform and the second recorder

    Ref<GameObject> ref = go;
    // Destroying the object takes its remaining components along, so the second recorder's Ref
    // turns false too.
    world.DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(second);
}

TEST_F(DestroyTest, StaleReferenceStaysNoneWhenTheSlotIsReused) {
    Ref<GameObject> old = GameObject::Create("Old");
    world.DestroyImmediate(old.Get());
    GameObject* fresh = GameObject::Create("New");  // likely reuses the freed slot
    EXPECT_FALSE(old);
    // Ids are not handed out again with the slot. Were they equal, the old Ref would come back to
    // life pointing at the new object.
    EXPECT_NE(old.Id(), fresh->Id());
}

TEST_F(DestroyTest, DestroyDuringUpdateOfAnotherBehaviourAndOfItself) {
    struct Killer final : Behaviour {
        Ref<GameObject> victim;
        bool self = false;
        void Update() override {
            // Takes another object away at once, while the world is still going through its Update
            // calls. The Ref turns false with it, so the check above the call would skip a victim
            // already gone.
            if (victim) World::Current().DestroyImmediate(victim.Get());
            // Deferred, so this behaviour is still alive when its own Update returns.
            if (self) World::Current().Destroy(&gameObject());
        }
    };
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    auto* k = a->AddComponent<Killer>();
    k->victim = b;
    k->self = true;
    Frames(1);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    Frames(2);  // nothing left to call
}

TEST_F(DestroyTest, TransformCannotBeDestroyed) {
    GameObject* go = GameObject::Create("A");
    LogCapture capture;
    // The request is refused with an error and the object stays whole, a frame later too.
    world.Destroy(&go->transform());
    Frames(1);
    EXPECT_TRUE(capture.Contains("transform", LogLevel::Error));
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST(WorldLifetimeTest, DroppingAnOlderWorldKeepsTheNewerOneCurrent) {
    auto first = std::make_unique<World>();
    // Goes into the first world, which is the current one until the second is made.
    GameObject::Create("InFirst");
    auto second = std::make_unique<World>();  // made before the first goes
    // The older world's destructor must leave the current-world pointer alone, as it already names
    // the second.
    first.reset();
    ASSERT_EQ(World::TryCurrent(), second.get());
    EXPECT_EQ(GameObject::Find("InFirst"), nullptr);
    EXPECT_NE(GameObject::Create("InSecond"), nullptr);
    second->Tick(FrameLoop::HeadlessFrameSeconds);
    // The frame count belongs to the newer world: one tick, so 1.
    EXPECT_EQ(Time::FrameCount(), 1);
}

}  // namespace
}  // namespace engine::test
