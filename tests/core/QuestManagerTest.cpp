/*
 * Pins down who holds the static QuestManager::Instance: a newly added copy takes it over,
 * destroying the replaced copy must not clear it, and destroying the current holder leaves it
 * null.
 */
#include <gtest/gtest.h>

#include "core/QuestManager.h"
#include "engine/scene/World.h"

namespace {

TEST(QuestManagerTest, TheNewestCopyIsTheInstanceAndAnOlderOneLeavesItAlone) {
    engine::World world;
    auto* first = engine::GameObject::Create("First")->AddComponent<QuestManager>();
    EXPECT_EQ(QuestManager::Instance, first);
    auto* second = engine::GameObject::Create("Second")->AddComponent<QuestManager>();
    EXPECT_EQ(QuestManager::Instance, second);
    world.DestroyImmediate(&first->gameObject());
    EXPECT_EQ(QuestManager::Instance, second);
    world.DestroyImmediate(&second->gameObject());
    EXPECT_EQ(QuestManager::Instance, nullptr);
}

}  // namespace
