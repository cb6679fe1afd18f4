/*
 * Checks that writing a physics pose again through WrittenPose leaves bit for bit the local
 * position and rotation that a plain PhysicsPose::Write gives. Each case writes a pose, changes
 * the object, its parent or the pose, and writes again. The plain write then runs on the same
 * transform and serves as the reference.
 */
#include <cstring>
#include <functional>

#include "PhysicsTestSupport.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/WrittenPose.h"

namespace engine::test {
namespace {

// Compares bytes, so even 0.0f and -0.0f count as different, which a float == would let pass.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }

class WrittenPoseTest : public PhysicsTest {};

TEST_F(WrittenPoseTest, APoseWrittenAgainGivesWhatAWriteGives) {
    // A body's object far from the origin under a turned, scaled parent: the parent's inverse rounds.
    GameObject* parent = Object("Parent", Vector3(812.25f, -3.5f, 1290.75f));
    parent->transform().SetRotation(Quaternion::Euler(7, 131, -12));
    parent->transform().SetLocalScale(Vector3(1.5f, 1, 0.75f));
    GameObject* other = Object("Other", Vector3(-40, 2, 9));
    other->transform().SetRotation(Quaternion::Euler(0, 33, 0));
    GameObject* car = Object("Car", Vector3::zero(), parent);
    Transform& t = car->transform();
    const btTransform pose = BulletConvert::ToBt(Vector3(815.4f, -1.37f, 1297.1f), Quaternion::Euler(3, 140, -9));
    // Differs from pose only in y, by 0.01.
    const btTransform nudged = BulletConvert::ToBt(Vector3(815.4f, -1.36f, 1297.1f), Quaternion::Euler(3, 140, -9));

    struct Case {
        const char* what;
        std::function<void()> between;  // after the step's write, before the write again
        btTransform again;
    };
    Transform& p = parent->transform();
    // Read back once, so that each case starts from exactly these values.
    const Vector3 parentAt = p.LocalPosition();
    const Quaternion parentTurn = p.LocalRotation();
    const Case cases[] = {
        {"nothing moved", [] {}, pose},
        {"the object blended elsewhere", [&] { t.SetPosition(Vector3(815, -1.2f, 1296)); }, pose},
        {"the parent moved", [&] { p.SetLocalPosition(parentAt + Vector3(0.01f, 0, 0)); }, pose},
        {"the parent moved and came back",
         [&] {
             // The position is read while the parent is 0.5 away, so the parent's detour is seen
             // before it returns to the same values.
             p.SetLocalPosition(parentAt + Vector3(0.5f, 0, 0));
             (void)t.Position();
             p.SetLocalPosition(parentAt);
         },
         pose},
        // The same matrix, the negated rotation: the write's local rotation is negated too.
        {"the parent's rotation negated",
         [&] { p.SetLocalRotation(Quaternion(-parentTurn.x, -parentTurn.y, -parentTurn.z, -parentTurn.w)); }, pose},
        {"another pose", [] {}, nudged},
        {"another parent", [&] { t.SetParent(&other->transform(), true); }, pose},
        {"no parent", [&] { t.SetParent(nullptr, true); }, pose},
    };
    for (const Case& c : cases) {
        // Earlier cases leave the parent moved or turned, or the object under another parent or
        // none, so both are put back first.
        t.SetParent(&p, false);
        p.SetLocalPositionAndRotation(parentAt, parentTurn);
        // New for each case, so nothing remembered from the last one carries over.
        WrittenPose written;
        written.Write(t, pose);
        c.between();
        written.WriteAgain(t, c.again);
        // Copied now, because the reference write below goes to the same transform.
        const Vector3 position = t.LocalPosition();
        const Quaternion rotation = t.LocalRotation();
        PhysicsPose::Write(t, c.again);
        EXPECT_TRUE(SameBits(position, t.LocalPosition())) << c.what;
        EXPECT_TRUE(SameBits(rotation, t.LocalRotation())) << c.what;
    }
}

}  // namespace
}  // namespace engine::test
