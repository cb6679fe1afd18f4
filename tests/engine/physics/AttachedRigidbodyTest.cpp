/*
 * Builds a small hierarchy with bodies at its top and bottom and checks which one a collider
 * reports: its own object's first, else the closest one further up, else null.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

TEST(AttachedRigidbodyTest, TheNearestBodyOnTheObjectOrAboveIt) {
    World world;
    GameObject* root = GameObject::Create("Root");
    auto* rootBody = root->AddComponent<Rigidbody>();
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    GameObject* inner = GameObject::Create("Inner");
    inner->transform().SetParent(&child->transform());
    auto* innerBody = inner->AddComponent<Rigidbody>();
    GameObject* loose = GameObject::Create("Loose");

    EXPECT_EQ(root->AddComponent<Collider>()->AttachedRigidbody(), rootBody);
    // Child has no body of its own, so the search climbs to Root; the body on Inner, below it,
    // must not count.
    EXPECT_EQ(child->AddComponent<Collider>()->AttachedRigidbody(), rootBody);
    EXPECT_EQ(inner->AddComponent<Collider>()->AttachedRigidbody(), innerBody);
    EXPECT_EQ(loose->AddComponent<Collider>()->AttachedRigidbody(), nullptr);

    auto* sleeping = child->GetComponent<Collider>();
    root->SetActive(false);
    EXPECT_EQ(sleeping->AttachedRigidbody(), rootBody);  // structure, not activity
}

}  // namespace
}  // namespace engine
