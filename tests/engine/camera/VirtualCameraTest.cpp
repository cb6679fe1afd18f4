/*
 * Checks how a VirtualCamera turns a follow target, an aim target and lens settings into a view,
 * and how the director passes that view on. Most tests settle the camera with one frame, move the
 * target, step a known time and compare with a closed formula. The first frame matters because a
 * camera's first update is a cut, so damping can be seen only from the second one on.
 */
#include <cmath>
#include <vector>

#include "CameraTestSupport.h"
#include "engine/camera/CameraNoise.h"
#include "engine/math/Mathf.h"

namespace engine::test {
namespace {

using VirtualCameraTest = CameraWorld;

TEST_F(VirtualCameraTest, FollowDampingClosesEachAxisAtItsOwnRateAtAnyFrameRate) {
    struct Case {
        double frame;
        float damping;   // on the axis under test; the others are rigid
        float residual;  // share of a 10 m jump still open after one second
    };
    // The open share after t seconds is exp(-t / damping). With damping 0.5 one second leaves
    // exp(-2), about 1.35 m of the 10 m jump. The 1/60 and 1/30 rows expect the same value, which
    // rules out a fixed fraction per frame.
    const std::vector<Case> cases = {
        {1.0 / 60, 0.0f, 0.0f},
        {1.0 / 60, 1.0f, std::exp(-1.0f)},
        {1.0 / 30, 1.0f, std::exp(-1.0f)},
        {1.0 / 60, 0.5f, std::exp(-2.0f)},
        {1.0 / 20, 0.25f, std::exp(-4.0f)},
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (const Case& c : cases) {
            World fresh;
            GameObject* main = GameObject::Create("Main");
            main->AddComponent<CameraDirector>();
            GameObject* target = MakeTarget("Target", {0, 0, 0});
            VirtualCamera* cam = MakeCamera("Cam", 10, {0, 0, 0});
            cam->follow = &target->transform();
            cam->body.binding = FollowBinding::World;
            cam->body.offset = {0, 0, 0};
            cam->body.xDamping = axis == 0 ? c.damping : 0;
            cam->body.yDamping = axis == 1 ? c.damping : 0;
            cam->body.zDamping = axis == 2 ? c.damping : 0;
            // This tick uses up the initial cut while the target is still at the origin. Without
            // it the jump below would be closed at once and no damping would show.
            fresh.Tick(c.frame);
            target->transform().SetPosition({10, 10, 10});
            // Rounding keeps the count right when the division lands slightly under a whole
            // number, where a plain cast would drop a frame.
            const int frames = static_cast<int>(std::lround(1.0 / c.frame));
            for (int i = 0; i < frames; ++i) fresh.Tick(c.frame);
            const Vector3 gap = Vector3(10, 10, 10) - cam->transform().Position();
            const float open[3] = {gap.x, gap.y, gap.z};
            for (int other = 0; other < 3; ++other) {
                // All three axes jump by 10 but one is damped, so a gap on another axis would mean
                // that the damping values are mixed up.
                const float expected = other == axis ? 10 * c.residual : 0.0f;
                EXPECT_NEAR(open[other], expected, 1e-3f)
                    << "axis " << axis << " damping " << c.damping << " frame " << c.frame << " read " << other;
            }
            // Twenty more seconds leave at most 10 * exp(-21) m even at damping 1, so what remains
            // would be a lasting offset.
            for (int i = 0; i < 20 * frames; ++i) fresh.Tick(c.frame);
            EXPECT_LT(Vector3::Distance(cam->transform().Position(), {10, 10, 10}), 1e-3f) << "converges";
        }
    }
}

TEST_F(VirtualCameraTest, OffsetFollowsTheBindingFrame) {
    struct Case {
        FollowBinding binding;
        Vector3 expected;
    };
    // Target turned 90 degrees about up and tipped 90 about its right axis.
    const Quaternion turned = Quaternion::Euler(90, 90, 0);
    // World uses the offset as it is. TargetYaw applies the 90 degree turn alone, taking -5 along
    // z to -5 along x and keeping the height of 2. Target applies the full rotation. The tip of 90
    // degrees makes the target's forward vertical, so its heading cannot be read from a flattened
    // forward vector.
    for (const Case& c : {Case{FollowBinding::World, {0, 2, -5}}, Case{FollowBinding::TargetYaw, {-5, 2, 0}},
                          Case{FollowBinding::Target, turned * Vector3(0, 2, -5)}}) {
        World fresh;
        GameObject* target = MakeTarget("Target", {0, 0, 0});
        target->transform().SetRotation(turned);
        // The start is far from each expected place, so a damped first update would fail the
        // check.
        VirtualCamera* cam = MakeCamera("Cam", 10, {50, 50, 50});
        cam->follow = &target->transform();
        cam->body.binding = c.binding;
        cam->body.offset = {0, 2, -5};
        fresh.Tick(Frame);  // the first update of a camera is a cut, damping or not
        // This World has no director, so the test asks for the camera's state itself, with a time
        // step of 0, before reading the place.
        cam->UpdateCameraState(0);
        EXPECT_LT(Vector3::Distance(cam->transform().Position(), c.expected), 1e-3f) << static_cast<int>(c.binding);
    }
}

TEST_F(VirtualCameraTest, AimDampingTurnsAndTiltsAtTheirOwnRates) {
    GameObject* target = MakeTarget("Target", {0, 0, 10});
    VirtualCamera* cam = MakeCamera("Cam", 10, {0, 0, 0});
    cam->lookAt = &target->transform();
    cam->aim.horizontalDamping = 0.5f;
    cam->aim.verticalDamping = 0.0f;
    Frames(1);
    EXPECT_LT(Vector3::Distance(cam->transform().Forward(), Vector3::forward()), 1e-4f);
    // 30 degrees to the right and 20 up.
    const float yaw = 30 * Mathf::Deg2Rad, pitch = 20 * Mathf::Deg2Rad;
    // The point lies 10 m from the camera, built from yaw and pitch so that the two angles can be
    // read back separately with atan2 and asin.
    target->transform().SetPosition(
        Vector3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)) * 10);
    // Half a second equals one horizontal damping time, so the yaw covers 30 * (1 - 1/e), about 19
    // degrees, while the undamped pitch reaches its full 20.
    Frames(30);
    const Vector3 f = cam->transform().Forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 30 * (1 - std::exp(-1.0f)), 0.05f);
    EXPECT_NEAR(std::asin(f.y) * Mathf::Rad2Deg, 20, 0.05f) << "no vertical damping";
    // Snap makes the next update a cut. Without it one more frame would bring the yaw to about
    // 19.3 degrees, not 30.
    cam->Snap();
    Frames(1);
    EXPECT_NEAR(std::atan2(cam->transform().Forward().x, cam->transform().Forward().z) * Mathf::Rad2Deg, 30, 0.05f);
}

TEST_F(VirtualCameraTest, LookAheadLeadsPlaceAndAimAlongTheTravelUpToItsLimit) {
    struct Case {
        float speed;  // m/s along +x
        float time, max;
        float lead;  // expected metres once the travel is measured
    };
    // The lead is speed times time, capped by the limit: 20 * 0.25 = 5, while 40 * 0.25 = 10 is
    // cut to 6. Either a zero time or a zero speed gives no lead.
    for (const Case& c : {Case{20, 0.25f, 10, 5}, Case{40, 0.25f, 6, 6}, Case{20, 0, 10, 0}, Case{0, 0.25f, 10, 0}}) {
        World fresh;
        GameObject* main = GameObject::Create("Main");
        main->AddComponent<CameraDirector>();
        GameObject* target = MakeTarget("Target", {0, 0, 0});
        VirtualCamera* cam = MakeCamera("Cam", 10, {0, 0, 0});
        cam->follow = &target->transform();
        cam->lookAt = &target->transform();
        cam->body.binding = FollowBinding::World;
        cam->body.offset = {0, 0, -10};
        // Follow and aim damping are off so that the distance between camera and target is the
        // lead and not lag.
        cam->body.xDamping = cam->body.yDamping = cam->body.zDamping = 0;
        cam->aim.horizontalDamping = cam->aim.verticalDamping = 0;
        cam->body.lookAheadTime = c.time;
        cam->body.lookAheadMax = c.max;
        cam->body.lookAheadDamping = 0.1f;
        // Three seconds are 30 times the look-ahead damping of 0.1, so the measured travel has
        // settled before the check.
        for (int i = 0; i < 180; ++i) {
            target->transform().SetPosition({c.speed * static_cast<float>(i * Frame), 0, 0});
            fresh.Tick(Frame);
        }
        const Vector3 at = target->transform().Position();
        EXPECT_NEAR(cam->transform().Position().x - at.x, c.lead, 0.02f) << c.speed << " " << c.time;
        // Looking straight ahead (+z): the aim point leads by the same amount, so the target sits off centre.
        EXPECT_NEAR(cam->transform().Forward().x, 0, 1e-3f);
        // A teleport is not travel.
        cam->Snap();
        // Read as travel, 500 m in one frame would be 30000 m/s and would push the lead to its
        // limit, so Snap has to come before the tick that sees the move.
        target->transform().SetPosition({at.x + 500, 0, 0});
        fresh.Tick(Frame);
        EXPECT_NEAR(cam->LookAhead().Magnitude(), 0, 1e-4f);
    }
}

TEST_F(VirtualCameraTest, DirectorCarriesLensAndNoiseOfTheLiveCamera) {
    VirtualCamera* cam = MakeCamera("Cam", 10, {1, 2, 3}, 47);
    cam->lens.nearClipPlane = 0.1f;
    cam->lens.farClipPlane = 800;
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 47);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
    EXPECT_EQ(camera->farClipPlane, 800);
    EXPECT_EQ(camera->transform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(cam->Noise(), nullptr);

    // The noise is added after the camera has been live for a frame, so the camera must notice
    // components that arrive late.
    auto* noise = cam->gameObject().AddComponent<CameraNoise>();
    ASSERT_EQ(cam->Noise(), noise);
    Frames(5);
    EXPECT_TRUE(camera->transform().Rotation() == Quaternion::identity()) << "amplitude 0 is still";
    noise->amplitudeGain = 10;
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The largest angle over a second is kept because a shake can pass close to zero on any
        // single frame.
        largest = std::max(largest, Quaternion::Angle(camera->transform().Rotation(), Quaternion::identity()));
    }
    EXPECT_GT(largest, 0.5f);
    EXPECT_LT(largest, 5.0f);
    // The camera's own transform must stay still, or each frame's shake would be added to the pose
    // the next one starts from.
    EXPECT_TRUE(cam->transform().Rotation() == Quaternion::identity()) << "the shake is in the view only";
    noise->amplitudeGain = 0;
    Frames(1);
    EXPECT_TRUE(camera->transform().Rotation() == Quaternion::identity());
    // The gain goes back up before the component is destroyed, so the stillness checked afterwards
    // comes from its removal and not from a zero amplitude.
    noise->amplitudeGain = 10;
    world.DestroyImmediate(noise);
    EXPECT_EQ(cam->Noise(), nullptr);
    Frames(1);
    EXPECT_TRUE(camera->transform().Rotation() == Quaternion::identity()) << "no noise once it is gone";
}

}  // namespace
}  // namespace engine::test
