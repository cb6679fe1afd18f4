// Steady frames of the director with following, aiming, shaking and blending cameras allocate nothing.
#include <gtest/gtest.h>

#include "CameraTestSupport.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

using CameraFrameAllocationTest = CameraWorld;

// Combines a noisy chase camera and a camera riding a dolly cart, both aimed at one moving target,
// and counts allocations over 300 frames that include blends.
TEST_F(CameraFrameAllocationTest, SteadyFramesAllocateNothing) {
    GameObject* target = MakeTarget("Target", {0, 0, 0});
    auto* track = GameObject::Create("Track")->AddComponent<DollyTrack>();
    track->waypoints = {{0, 0, 0}, {10, 2, 0}, {10, 2, 10}};
    auto* cart = GameObject::Create("Cart")->AddComponent<DollyCart>();
    cart->track = track;
    cart->speed = 0.3f;
    VirtualCamera* chase = MakeCamera("Chase", 10, {0, 3, -10});
    chase->follow = &target->transform();
    chase->lookAt = &target->transform();
    chase->gameObject().AddComponent<CameraNoise>()->amplitudeGain = 3;
    VirtualCamera* rider = MakeCamera("Rider", 5, {0, 0, 0});
    rider->follow = &cart->transform();
    rider->lookAt = &target->transform();
    director->defaultBlendTime = 0.5f;
    // Warm-up frames come before the count is taken, so work done on first use stays out of the
    // result.
    Frames(10);

    const long long before = test_support::AllocationCount();
    for (int i = 0; i < 300; ++i) {
        target->transform().SetPosition({i * 0.1f, 0, 0});
        // Rider's 5 or 20 lies either side of Chase's 10, so each flip switches cameras. A blend
        // takes 30 of the 60 frames, so both blending and settled frames are measured.
        if (i % 60 == 0) rider->priority = rider->priority == 5 ? 20 : 5;  // blends back and forth
        Frames(1);
    }
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    EXPECT_GT(camera->transform().Position().x, 5) << "the cameras did move";
}

}  // namespace
}  // namespace engine::test
