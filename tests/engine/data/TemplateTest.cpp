/*
 * Checks templates loaded from data files: they live asleep in the world's template scene, and
 * World::Instantiate makes awake copies of them. The sample template has an Everything on its root
 * that refers to a Target on the first child, which shows whether references follow the copy.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() { RegisterTestClasses(); }
    World world;
    // Built from world, so it is declared after it.
    AssetDatabase assets{world, TestData()};
};

TEST_F(TemplateTest, LoadsAsleepIntoTheTemplateScene) {
    std::string error;
    std::shared_ptr<Template> pickup = assets.Load<Template>("templates/Pickup", error);
    ASSERT_NE(pickup, nullptr) << error;
    GameObject* root = pickup->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetScene(), world.TemplateScene());
    EXPECT_FALSE(root->ActiveInHierarchy());
    // Loading must not wake components; only the copies in the next test are awake.
    EXPECT_FALSE(root->transform().GetChild(0)->GetComponent<Target>()->awoke);
    EXPECT_EQ(root->GetComponent<Everything>()->spawn.Get(), pickup.get()) << "a template may name itself";
    // The path with its extension leads to the asset already loaded, not to a second one.
    EXPECT_EQ(assets.Load<Template>("templates/Pickup.json", error), pickup);
}

TEST_F(TemplateTest, EachCopyPointsIntoItself) {
    std::string error;
    std::shared_ptr<Template> pickup = assets.Load<Template>("templates/Pickup", error);
    ASSERT_NE(pickup, nullptr) << error;
    GameObject* first = world.Instantiate(*pickup);
    GameObject* second = world.Instantiate(*pickup, Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_TRUE(first && second);

    // References inside the template must point into each copy, while spawn, which names the
    // template asset, stays the same for both.
    for (GameObject* copy : {first, second}) {
        auto* e = copy->GetComponent<Everything>();
        Transform& glow = *copy->transform().GetChild(0);
        auto* target = glow.GetComponent<Target>();
        EXPECT_EQ(e->target.Get(), target);
        EXPECT_EQ(e->pivot.Get(), &glow);
        EXPECT_TRUE(target->awoke);
        EXPECT_EQ(e->spawn.Get(), pickup.get());
        e->onFire.Invoke();
    }
    // One ping each: a call still bound to the template or to the other copy would give 0 or 2.
    EXPECT_EQ(first->transform().GetChild(0)->GetComponent<Target>()->pings, 1);
    EXPECT_EQ(second->transform().GetChild(0)->GetComponent<Target>()->pings, 1);
    // The child sits 1 above its root, so placing the root at x = 5 puts it at (5, 1, 0).
    EXPECT_EQ(second->transform().GetChild(0)->Position(), Vector3(5, 1, 0));
    EXPECT_EQ(pickup->Root()->transform().GetChild(0)->GetComponent<Target>()->pings, 0);
}

TEST_F(TemplateTest, ClearingTheDatabaseRemovesTemplateObjects) {
    std::string error;
    ASSERT_NE(assets.Load<Template>("templates/Pickup", error), nullptr) << error;
    EXPECT_EQ(world.SceneRoots(world.TemplateScene()).size(), 1u);
    // Must destroy the template's objects at once, as the scene is checked with no world update in
    // between.
    assets.Clear();
    EXPECT_TRUE(world.SceneRoots(world.TemplateScene()).empty());
    EXPECT_EQ(assets.Find("templates/Pickup"), nullptr);
}

}  // namespace
}  // namespace engine::test
