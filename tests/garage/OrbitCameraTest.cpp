// The garage's orbit camera: placement and its inverse, the elevation's
// range, the zoom's back-off from the car's colliders, drags that begin on a
// control, the Schoolbus's size and taking over a part view.
#include <cmath>
#include <gtest/gtest.h>

#include "core/GameLayers.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/GarageTestSupport.h"
#include "garage/GarageViewController.h"

namespace {

class OrbitCameraTest : public ::testing::Test, protected test_support::GarageGame {
protected:
    explicit OrbitCameraTest(bool physics = false) : GarageGame(physics) {}
    ~OrbitCameraTest() override { engine::Input::Reset(); }
    /// A frame as the runner steps it: the input's frame begins, then a pointer change, then the world.
    template <class F>
    void Step(F&& pointer) {
        engine::Input::BeginFrame();
        pointer();
        Frames(1);
    }
    engine::Transform& Cam() { return *Garage().CameraTransform.Get(); }
    /// The first screen point (on a 20-pixel grid) where the named object catches the pointer,
    /// or, for an empty name, where no control does.
    std::optional<engine::Vector2> PointOn(const std::string& name) {
        engine::UiSystem& ui = engine::UiSystem::Current();
        for (int y = 10; y < engine::UiScreen::Height(); y += 20)
            for (int x = 10; x < engine::UiScreen::Width(); x += 20) {
                const engine::Vector2 p{static_cast<float>(x), static_cast<float>(y)};
                engine::Graphic* hit = ui.Raycast(p);
                const std::string at = hit ? hit->gameObject().Name() : "";
                if (name.empty() ? (at.empty() || at == "SwipeArea") : at == name) return p;
            }
        return std::nullopt;
    }
};

TEST_F(OrbitCameraTest, PlacementAndItsInverseAgree) {
    OpenGarage();
    Frames(2);
    struct Case {
        float theta, fii;
    };
    for (const Case c : {Case{36, 2}, Case{-120, 45}, Case{170, 80}, Case{0, 0}, Case{90, 30}}) {
        SCOPED_TRACE(c.theta);
        Garage().theta = c.theta;
        Garage().fii = c.fii;
        Garage().zoomDistance = 1.5f;
        Garage().SetCameraPos();
        const engine::Vector3 local = Cam().LocalPosition();
        EXPECT_NEAR(local.Magnitude(), Garage().length * Garage().lengthFactor - 1.5f, 1e-3f);
        float theta = 999, fii = 999;
        GarageUI::OrbitAnglesOf(local, theta, fii);
        EXPECT_NEAR(theta, c.theta, 1e-2f);
        EXPECT_NEAR(fii, c.fii, 1e-2f);
        // The ceremony's take-over reads the same angles from a world point.
        Garage().theta = Garage().fii = 0;
        Garage().SetCameraPositionToVirtualCameraPosition(Cam().Position(), Garage().CarPos());
        EXPECT_NEAR(Garage().theta, c.theta, 1e-2f);
        EXPECT_NEAR(Garage().fii, c.fii, 1e-2f);
    }
    // Straight above the point the azimuth is undefined: it is kept, nothing divides by zero.
    Garage().theta = 12;
    Garage().SetCameraPositionToVirtualCameraPosition(Garage().CarPos() + engine::Vector3{0, 5, 0}, Garage().CarPos());
    EXPECT_FLOAT_EQ(Garage().theta, 12);
    EXPECT_NEAR(Garage().fii, 90, 1e-3f);
}

TEST_F(OrbitCameraTest, ADragTurnsTheCameraWithinTheElevationRange) {
    OpenGarage();
    Frames(2);
    Garage().UseAutoRotating = false;
    const auto free = PointOn("");
    ASSERT_TRUE(free);
    Step([&] { engine::Input::TouchDown(0, *free); });
    const float theta = Garage().theta;
    // Dragging down a long way lifts the camera; up a long way lowers it: either end holds.
    Step([&] { engine::Input::TouchMove(0, *free + engine::Vector2{-300, -400000}); });
    EXPECT_LT(Garage().theta, theta) << "a drag to the left turns the camera";
    EXPECT_FLOAT_EQ(Garage().fii, 80);
    Step([&] { engine::Input::TouchMove(0, *free + engine::Vector2{-300, 800000}); });
    EXPECT_FLOAT_EQ(Garage().fii, 0);
    Step([&] { engine::Input::TouchUp(0, *free); });
}

TEST_F(OrbitCameraTest, ADragBegunOnAButtonDoesNotTurnTheCameraWhileAutoRotationGoesOn) {
    OpenGarage();
    Frames(2);
    const auto play = PointOn("BtnPlay");
    ASSERT_TRUE(play);
    Step([&] { engine::Input::TouchDown(0, *play); });
    const float theta = Garage().theta;
    const float fii = Garage().fii;
    Step([&] { engine::Input::TouchMove(0, *play + engine::Vector2{0, 5}); });
    Step([&] { engine::Input::TouchMove(0, *play + engine::Vector2{3, 8}); });
    EXPECT_NEAR(Garage().theta, theta - 2 * Garage().AutoRotatingSpeed / 60.0f, 1e-3f) << "auto rotation only";
    EXPECT_FLOAT_EQ(Garage().fii, fii);
    Step([&] { engine::Input::TouchUp(0, *play); });
}

TEST_F(OrbitCameraTest, TheSchoolbusTakesThreeTenthsOfASecondOfTransitionAndOtherCarsNone) {
    OpenGarage();
    Frames(2);
    Show(Car::Impala);
    EXPECT_FALSE(Garage().isChangingDimensions) << "between two ordinary cars";
    Show(Car::Schoolbus);
    ASSERT_TRUE(Garage().isChangingDimensions);
    EXPECT_NEAR(Garage().changeDimensionsTime, 0.3f, 1e-4f);
    Frames(19);
    EXPECT_FALSE(Garage().isChangingDimensions);
    EXPECT_FLOAT_EQ(Garage().lengthFactor, 1.3f);
    EXPECT_FLOAT_EQ(Garage().offsetY, -1.0f);
}

TEST_F(OrbitCameraTest, ATouchInAPartViewTakesOverItsViewpointAndLiftingHandsItBack) {
    OpenGarage();
    Frames(2);
    Garage().UseAutoRotating = false;
    GarageViewController& views = *Garage().garageViewController.Get();
    Garage().OpenCustomizationUI();
    views.Current()->SwitchToSpoilerCam();
    Frames(1);
    const engine::Transform* part = views.CurrentViewCamera();
    ASSERT_NE(part, nullptr);
    const auto free = PointOn("");
    ASSERT_TRUE(free);
    Step([&] { engine::Input::TouchDown(0, *free); });
    EXPECT_NEAR((Cam().Position() - part->Position()).Magnitude(), 0, 1e-2f) << "from exactly the part's viewpoint";
    EXPECT_EQ(Cam().gameObject().GetComponent<engine::VirtualCamera>()->priority, 999);
    Step([&] { engine::Input::TouchUp(0, *free); });
    Step([] {});
    EXPECT_EQ(Cam().gameObject().GetComponent<engine::VirtualCamera>()->priority, Garage().restingCameraPriority);
    EXPECT_LT(Garage().restingCameraPriority, part->gameObject().GetComponent<engine::VirtualCamera>()->priority)
        << "the part view has the screen again";
}

class OrbitZoomTest : public OrbitCameraTest {
protected:
    OrbitZoomTest() : OrbitCameraTest(true) {}
};

TEST_F(OrbitZoomTest, ZoomBacksOffTheCarsCollidersOneTestAStep) {
    OpenGarage();
    Frames(2);
    // The car's own colliders give way to a sphere of known size on the car layer.
    Garage().ShownModel()->SetActive(false);
    engine::GameObject* ball = engine::World::Current().CreateObject("Ball");
    ball->SetLayer(GameLayers::Car);
    ball->transform().SetPosition(Garage().CarPos());
    const float radius = 2.0f;
    ball->AddComponent<engine::SphereCollider>()->radius = radius;
    Frames(2);
    const float reach = Garage().length * Garage().lengthFactor;
    Garage().zoomDistance = 0;
    Garage().Zoom(reach);  // far into the ball
    const float z = Garage().zoomDistance;
    const auto clear = [&](float zoom) { return reach - zoom - (zoom + Garage().MinDistance) > radius; };
    EXPECT_TRUE(clear(z) || z <= 0.1f) << z;
    EXPECT_FALSE(clear(z + 0.1f)) << "backed off no further than needed";
    EXPECT_EQ(Garage().lastZoomOverlapTests, static_cast<int>(std::lround((reach - z) / 0.1f)) + 1);
    Garage().Zoom(-100);
    EXPECT_FLOAT_EQ(Garage().zoomDistance, 0) << "zooming out never goes below 0";
}

}  // namespace
