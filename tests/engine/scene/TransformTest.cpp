#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/math/Mathf.h"

namespace engine::test {
namespace {

class TransformTest : public WorldTest {};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, ChildFollowsParentPoseAndScale) {
    Transform& parent = GameObject::Create("P")->transform();
    Transform& child = GameObject::Create("C")->transform();
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));  // forward turns to the right
    parent.SetLocalScale({2, 2, 2});
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), Vector3::right());
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNot) {
    Transform& parent = GameObject::Create("P")->transform();
    parent.SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 0, 90));
    Transform& a = GameObject::Create("A")->transform();
    a.SetPosition({1, 1, 1});
    a.SetParent(&parent);
    ExpectNear(a.Position(), {1, 1, 1});
    Transform& b = GameObject::Create("B")->transform();
    b.SetPosition({1, 1, 1});
    b.SetParent(&parent, false);
    ExpectNear(b.LocalPosition(), {1, 1, 1});
    a.SetParent(nullptr);
    ExpectNear(a.Position(), {1, 1, 1});
    EXPECT_EQ(parent.ChildCount(), 1);
}

TEST_F(TransformTest, ChildOrderAndFindByPath) {
    Transform& root = GameObject::Create("Root")->transform();
    for (const char* name : {"A", "B", "C"}) GameObject::Create(name)->transform().SetParent(&root);
    GameObject::Create("Deep")->transform().SetParent(root.GetChild(1));
    root.GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0)->Name(), "C");
    EXPECT_EQ(root.GetChild(2)->GetSiblingIndex(), 2);
    ASSERT_NE(root.Find("B/Deep"), nullptr);
    EXPECT_EQ(root.Find("B/Nope"), nullptr);
    EXPECT_TRUE(root.Find("B/Deep")->IsChildOf(root));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesAndRefusesCycles) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<Recorder>();
    Take();
    mover->transform().SetParent(&off->transform());
    EXPECT_FALSE(mover->ActiveInHierarchy());
    EXPECT_EQ(Take(), (std::vector<std::string>{"Mover:OnDisable"}));

    off->transform().SetParent(&mover->transform());  // would be a cycle: ignored
    EXPECT_EQ(off->transform().Parent(), nullptr);
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    Transform& parent = GameObject::Create("P")->transform();
    Transform& child = GameObject::Create("C")->transform();
    child.SetParent(&parent);
    const auto before = child.Version();
    parent.Translate({1, 0, 0});
    EXPECT_NE(child.Version(), before);
}

}  // namespace
}  // namespace engine::test
