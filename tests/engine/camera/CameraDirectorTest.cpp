/*
 * Checks how a CameraDirector picks the live VirtualCamera, blends from one view to the next and
 * writes the result to its own object and Camera. The tests change priorities, active flags or
 * components, step frames and read the director's output. Two of them build a fresh World for each
 * case, the others use the one in the fixture. Expected values depend on exact frame counts,
 * because the frame that notices a switch still shows the old view at progress 0.
 */
#include <vector>

#include "CameraTestSupport.h"
#include "engine/math/Mathf.h"

namespace engine::test {
namespace {

using CameraDirectorTest = CameraWorld;

TEST_F(CameraDirectorTest, HighestEnabledPriorityIsLiveAndTiesGoToTheLastEnabled) {
    struct Case {
        const char* what;
        std::vector<int> priorities;  // cameras a, b, c made in this order
        std::vector<bool> enabled;
        int raise;  // index whose priority becomes 50 after the first frame, or -1
        int live;   // expected live index, -1 for none
    };
    const std::vector<Case> cases = {
        {"highest wins", {10, 20, 15}, {true, true, true}, -1, 1},
        {"a disabled camera never shows", {10, 20, 15}, {true, false, true}, -1, 2},
        {"a tie goes to the one enabled last", {15, 15, 5}, {true, true, true}, -1, 1},
        {"raising a priority switches", {10, 20, 15}, {true, true, true}, 0, 0},
        {"nothing enabled, nothing live", {10, 20}, {false, false}, -1, -1},
    };
    for (const Case& c : cases) {
        // Objects are created without naming a world. The test counts on them joining fresh, the
        // World made last, because fresh is the one it ticks.
        World fresh;
        GameObject* main = GameObject::Create("Main");
        main->AddComponent<Camera>();
        auto* d = main->AddComponent<CameraDirector>();
        std::vector<VirtualCamera*> cams;
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            cams.push_back(MakeCamera("cam" + std::to_string(i), c.priorities[i], Vector3(float(i), 0, 0)));
            // Creation order stands for enabling order, so in the tie row 15, 15, 5 the camera at
            // index 1 must win over index 0.
            cams.back()->gameObject().SetActive(c.enabled[i]);
        }
        fresh.Tick(Frame);
        if (c.raise >= 0) {
            // The raise comes after a first frame, so it tests a switch away from a live camera:
            // 10 becomes 50 and passes the 20 that was live.
            cams[static_cast<std::size_t>(c.raise)]->priority = 50;
            fresh.Tick(Frame);
        }
        VirtualCamera* expected = c.live < 0 ? nullptr : cams[static_cast<std::size_t>(c.live)];
        EXPECT_EQ(d->ActiveVirtualCamera(), expected) << c.what;
    }
}

TEST_F(CameraDirectorTest, BlendRunsOverTheDefaultTimeAndReportsProgress) {
    director->defaultBlendTime = 0.5f;
    director->blendStyle = CameraBlendStyle::Linear;
    VirtualCamera* a = MakeCamera("A", 10, {0, 0, 0}, 40);
    VirtualCamera* b = MakeCamera("B", 5, {30, 0, 0}, 60);
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
    Subscription s = director->OnCameraActivated.Add(
        [&](VirtualCamera* in, VirtualCamera* out) { activations.emplace_back(in, out); });
    Frames(1);
    EXPECT_FALSE(director->IsBlending()) << "the first camera is cut to";
    b->priority = 20;

    struct Row {
        int frame;  // frames since the switch
        bool blending;
        float progress;
    };
    // The switch frame shows the old view; 30 frames of 1/60 s make 0.5 s.
    const std::vector<Row> rows = {{0, true, 0.0f},        {6, true, 0.2f},   {15, true, 0.5f},
                                   {29, true, 29.0f / 30}, {30, false, 1.0f}, {40, false, 1.0f}};
    // Starting at -1 makes the first row run 0 - (-1) = 1 tick, the switch frame itself. The next
    // row then runs 6 - 0 = 6 more.
    int done = -1;
    for (const Row& r : rows) {
        Frames(r.frame - done);
        done = r.frame;
        EXPECT_EQ(director->IsBlending(), r.blending) << "frame " << r.frame;
        EXPECT_NEAR(director->BlendProgress(), r.progress, 1e-4f) << "frame " << r.frame;
        // Position and lens must share one progress value: at frame 6 it is 0.2, so x is 30 * 0.2
        // = 6 and the field of view is 40 + 20 * 0.2 = 44.
        EXPECT_NEAR(director->Output().position.x, 30 * r.progress, 1e-3f) << "frame " << r.frame;
        EXPECT_NEAR(camera->fieldOfView, 40 + 20 * r.progress, 1e-3f) << "frame " << r.frame;
    }
    EXPECT_EQ(camera->transform().Position(), Vector3(30, 0, 0));
    ASSERT_EQ(activations.size(), 2u);
    // The first activation has no outgoing camera and reports null; the second names the camera
    // being left.
    EXPECT_EQ(activations[0], std::make_pair(a, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(activations[1], std::make_pair(b, a));
}

TEST_F(CameraDirectorTest, ZeroBlendTimeOrCutStyleSwitchesAtOnce) {
    struct Case {
        float time;
        CameraBlendStyle style;
    };
    // Either setting alone must suppress the blend: a zero time with an easing style, and a cut
    // style with a time of two seconds.
    for (const Case& c : {Case{0, CameraBlendStyle::EaseInOut}, Case{2, CameraBlendStyle::Cut}}) {
        World fresh;
        GameObject* main = GameObject::Create("Main");
        // There is no Camera component here, so the position check below also shows that the
        // director moves its own object without one.
        auto* d = main->AddComponent<CameraDirector>();
        d->defaultBlendTime = c.time;
        d->blendStyle = c.style;
        MakeCamera("A", 10, {0, 0, 0});
        VirtualCamera* b = MakeCamera("B", 5, {8, 0, 0});
        fresh.Tick(Frame);
        b->priority = 11;
        fresh.Tick(Frame);
        EXPECT_FALSE(d->IsBlending());
        EXPECT_EQ(main->transform().Position(), Vector3(8, 0, 0));
    }
}

TEST_F(CameraDirectorTest, EaseInOutIsSymmetricAndAnInterruptedBlendDoesNotJump) {
    director->defaultBlendTime = 1.0f;
    MakeCamera("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeCamera("B", 5, {60, 0, 0});
    VirtualCamera* c = MakeCamera("C", 5, {0, 60, 0});
    Frames(1);
    b->priority = 20;
    // One switch frame plus 30 frames of 1/60 s is half of the one second blend, so x is half of
    // 60. The blend style is left at its default.
    Frames(31);  // half way: the eased curve is at its middle too
    EXPECT_NEAR(director->Output().position.x, 30, 1e-3f);
    const Vector3 before = director->Output().position;
    c->priority = 30;
    Frames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), c);
    EXPECT_TRUE(director->IsBlending());
    EXPECT_NEAR(director->BlendProgress(), 0, 1e-6f);
    // The new blend must start at the mixed view near (30, 0, 0). Starting from A or from B would
    // be a jump of about 30, far over the limit of 1.
    EXPECT_LT(Vector3::Distance(director->Output().position, before), 1.0f) << "starts from the view of the moment";
    Frames(60);
    EXPECT_FALSE(director->IsBlending());
    EXPECT_EQ(director->Output().position, Vector3(0, 60, 0));
}

TEST_F(CameraDirectorTest, OutgoingCameraSwitchedOffLeavesItsLastView) {
    director->defaultBlendTime = 1.0f;
    director->blendStyle = CameraBlendStyle::Linear;
    VirtualCamera* a = MakeCamera("A", 20, {0, 0, 0});
    MakeCamera("B", 10, {10, 0, 0});
    Frames(1);
    // Switching A off makes B the highest enabled camera, which starts the blend just as a
    // priority change would.
    a->gameObject().SetActive(false);
    Frames(31);
    EXPECT_TRUE(director->IsBlending());
    EXPECT_NEAR(director->Output().position.x, 5, 1e-3f);
    // If the blend still read A, the next frame would give x = -100 + 110 * 31 / 60, about -43.
    // With A's last view kept at 0 it is about 5.2.
    a->gameObject().transform().SetPosition({-100, 0, 0});
    Frames(1);
    EXPECT_GT(director->Output().position.x, 5) << "an inactive camera's moves do not reach the view";
}

TEST_F(CameraDirectorTest, TheLensGoesToTheCameraTheDirectorsObjectHasNow) {
    MakeCamera("Wide", 1, Vector3(0, 0, -10), 70);
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 70);
    // The director outlives its Camera, so it has to look up the component again instead of
    // holding on to the first one.
    world.DestroyImmediate(camera);
    Frames(1);  // no camera: nothing written
    auto* later = director->gameObject().AddComponent<Camera>();
    // A value other than 70 is set first, so the check can pass only if the lens is written to the
    // new component.
    later->fieldOfView = 20;
    Frames(1);
    EXPECT_EQ(later->fieldOfView, 70);
}

}  // namespace
}  // namespace engine::test
