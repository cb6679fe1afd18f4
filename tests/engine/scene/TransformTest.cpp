/*
 * Checks the transform hierarchy: how poses combine down a chain of parents, what reparenting
 * keeps, sibling order and path lookup, and the version numbers that reveal a move further up.
 * Objects are made with GameObject::Create while the fixture's world is current, so no scene has
 * to be loaded. The later tests mix moves with reads, because a pose is brought up to date by
 * reading it and a stale result would show up there.
 */
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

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
    // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2,
    // 0, 0), then shifted by the parent's position to (12, 0, 0). The inverse transform below
    // undoes the same steps in reverse order and must give the local position back.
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
    // With false the local values are kept, so (1, 1, 1) is now read relative to the moved and
    // turned parent. The default, used for the first object, recomputes the local values so that
    // the world position stays.
    b.SetParent(&parent, false);
    ExpectNear(b.LocalPosition(), {1, 1, 1});
    a.SetParent(nullptr);
    ExpectNear(a.Position(), {1, 1, 1});
    // The first object was detached again, which leaves the second as the single child.
    EXPECT_EQ(parent.ChildCount(), 1);
}

TEST_F(TransformTest, ChildOrderAndFindByPath) {
    Transform& root = GameObject::Create("Root")->transform();
    for (const char* name : {"A", "B", "C"}) GameObject::Create(name)->transform().SetParent(&root);
    GameObject::Create("Deep")->transform().SetParent(root.GetChild(1));
    // The order goes from A, B, C to C, A, B. B therefore ends at index 2, and the lookups below
    // go by name, so the reordering does not affect them.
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
    // Drops the calls logged while the recorder was added, so the comparison below sees what the
    // reparenting alone caused.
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

// Moves of a three-level chain, some parts read (brought up to date) in between:
// a version changes exactly when the transform or a parent moved, and reading
// changes none; a moved one's version passes the newest one before the moves, and
// is known without a walk only once read; the world poses follow every move however
// often a subtree that nobody read was moved.
TEST_F(TransformTest, VersionsAndPosesFollowMovesWhateverWasReadBetween) {
    struct Case {
        const char* name;
        bool readBefore[3];  // grandparent, parent, child read before the moves
        int moved[2];        // which of them move (-1: none), in this order
    };
    const Case cases[] = {
        {"nothing moves", {true, true, true}, {-1, -1}},
        {"top moves, all read", {true, true, true}, {0, -1}},
        {"top moves twice, none read", {false, false, false}, {0, 0}},
        {"middle then top, only the child read", {false, false, true}, {1, 0}},
        {"child then middle, only the top read", {true, false, false}, {2, 1}},
        {"child moves, all read", {true, true, true}, {2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* chain[3] = {&GameObject::Create("G")->transform(), &GameObject::Create("P")->transform(),
                               &GameObject::Create("C")->transform()};
        chain[1]->SetParent(chain[0], false);
        chain[2]->SetParent(chain[1], false);
        chain[1]->SetLocalPosition({0, 1, 0});
        chain[2]->SetLocalPosition({0, 0, 1});
        chain[0]->SetPosition({0, 0, 0});  // all three dirty again until read below
        std::uint64_t before[3];
        for (int i = 0; i < 3; ++i) before[i] = chain[i]->Version();
        for (int i = 0; i < 3; ++i)
            if (c.readBefore[i]) chain[i]->Position();
        // Compares with the versions taken before the reads: bringing a pose up to date must not
        // look like a move.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(chain[i]->Version(), before[i]) << "read changed level " << i;
        // Taken after the reads and before the moves, so it separates old versions from those the
        // moves produce.
        const std::uint64_t newest = Transform::NewestVersion();
        Vector3 local[3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const int m : c.moved) {
            if (m < 0) continue;
            // Keeps a plain copy of the local positions as the reference. For "middle then top"
            // the copies become (1, 0, 0), (1, 1, 0) and (0, 0, 1), so the child must end at (2,
            // 1, 1); there is no rotation or scale, so a sum is enough.
            local[m] = local[m] + Vector3{1, 0, 0};
            chain[m]->SetLocalPosition(local[m]);
        }
        // Starts one past the last level, so when nothing moves every level takes the unchanged
        // branch. Otherwise the topmost moved level decides: it and the levels below it must have
        // new versions, even where a lower one moved first.
        int firstMoved = 3;
        for (const int m : c.moved)
            if (m >= 0) firstMoved = std::min(firstMoved, m);
        for (int i = 0; i < 3; ++i) {
            const std::uint64_t now = chain[i]->Version();
            if (i >= firstMoved) {
                EXPECT_NE(now, before[i]) << "level " << i;
                EXPECT_GT(now, newest) << "level " << i;
                // Asking for Version() above did not bring the transform up to date, so 0 is still
                // expected here. The Position() call below does that, after which the same query
                // must return the version itself.
                EXPECT_EQ(chain[i]->VersionIfUpToDate(), 0u) << "level " << i;
            } else {
                EXPECT_EQ(now, before[i]) << "level " << i;
                EXPECT_LE(now, newest) << "level " << i;
            }
            chain[i]->Position();
            EXPECT_EQ(chain[i]->Version(), now) << "level " << i;
            EXPECT_EQ(chain[i]->VersionIfUpToDate(), now) << "level " << i;
        }
        ExpectNear(chain[2]->Position(), local[0] + local[1] + local[2]);
    }
}

// Points taken into frames that move between the queries, several frames in
// turn: each answer is the one the frame's inverse matrix gives now.
TEST_F(TransformTest, InverseTransformPointFollowsMovesOfEachFrame) {
    std::vector<Transform*> frames;
    for (int i = 0; i < 40; ++i) frames.push_back(&GameObject::Create("F")->transform());
    const Vector3 point{3, -2, 5};
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            Transform& f = *frames[i];
            // Even frames move in rounds 0 and 2, odd ones in round 1. A frame is thus queried
            // both just after a move and after a round at rest, with the other frames queried in
            // between, which would expose an inverse kept too long or taken from another frame.
            if ((i + static_cast<std::size_t>(round)) % 2 == 0) {
                f.SetPositionAndRotation(
                    {static_cast<float>(i), static_cast<float>(round), 1},
                    Quaternion::Euler(10.0f * static_cast<float>(round), static_cast<float>(i), 0));
            }
            const Vector3 got = f.InverseTransformPoint(point);
            const Vector3 want = f.LocalToWorldMatrix().Inverse().MultiplyPoint3x4(point);
            // Exact equality is intended: the result must match the freshly inverted matrix to the
            // last bit. The round trip below goes through two roundings and gets a tolerance
            // instead.
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.z, want.z);
            ExpectNear(f.TransformPoint(got), point);
        }
    }
}

}  // namespace
}  // namespace engine::test
