// The car photo renderer without a window: no picture, at once; and the
// framing of the photo camera, per car with the last override winning.
#include <gtest/gtest.h>
#include <memory>

#include "core/TakeCarPhoto.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Sprite.h"
#include "support/StartedGame.h"

namespace {

using Params = TakeCarPhoto::CameraParameters;

// The callback must run inside TakePhoto itself, before any frame, and leave neither a queued
// request nor a car copy behind.
TEST(TakeCarPhotoTest, WithoutARendererTheCallbackGetsNoPictureAtOnce) {
    test_support::StartedGame game;
    TakeCarPhoto* photo = TakeCarPhoto::Instance;
    ASSERT_NE(photo, nullptr) << "the base scene holds the renderer";
    int calls = 0;
    // Starts true, so that a false afterwards can only have come from the callback.
    bool picture = true;
    photo->TakePhoto(Car::Camaro, {}, [&](std::shared_ptr<engine::Sprite> p) {
        ++calls;
        picture = p != nullptr;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(picture);
    EXPECT_EQ(photo->PendingPhotos(), 0u);
    EXPECT_EQ(photo->CurrentCopy(), nullptr);
    // Further frames must not deliver the same request a second time.
    game.Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST(TakeCarPhotoTest, EachCarGetsTheLastOverrideThatNamesIt) {
    test_support::StartedGame game;
    TakeCarPhoto& photo = *TakeCarPhoto::Instance;
    // The fourth value is the distance, so 7 marks the default; the overrides use 11, 15 and 12 to
    // show which entry was picked.
    photo.DefaultCameraParameters = Params{Car::Camaro, 10, 20, 7, 0, 0};
    photo.OverrideCameraParameters = {Params{Car::Monster, 0, 0, 11, 0, 0}, Params{Car::Schoolbus, 0, 0, 15, 0, 0},
                                      Params{Car::Monster, 0, 0, 12, 0, 0}};
    EXPECT_EQ(photo.ParametersFor(Car::Monster).Distance, 12);
    EXPECT_EQ(photo.ParametersFor(Car::Schoolbus).Distance, 15);
    // The default's own car field counts for nothing.
    EXPECT_EQ(photo.ParametersFor(Car::Charger).Distance, 7);
    EXPECT_EQ(photo.ParametersFor(Car::Camaro).Distance, 7);
}

// The camera's position relative to the car spot, and the unit direction it faces, both along
// world axes.
struct FramingCase {
    const char* name;
    Params params;
    engine::Vector3 cameraFromSpot;
    engine::Vector3 looksAlong;
};

TEST(TakeCarPhotoTest, TheCameraSitsAtItsAnglesAndDistanceAndAimsAtTheOffsetPoint) {
    test_support::StartedGame game;
    TakeCarPhoto& photo = *TakeCarPhoto::Instance;
    const engine::Transform& spot = *photo.CarSpotTransform;
    const engine::Transform& camera = photo.Cam->transform();
    const float s = 0.70710678f;
    const FramingCase cases[] = {
        {"level, ahead", {Car::Camaro, 0, 0, 5, 0, 0}, {0, 0, 5}, {0, 0, -1}},
        {"turned to the right", {Car::Camaro, 90, 0, 5, 0, 0}, {5, 0, 0}, {-1, 0, 0}},
        {"from above", {Car::Camaro, 30, 90, 5, 0, 0}, {0, 5, 0}, {0, -1, 0}},
        {"raised 45", {Car::Camaro, 0, 45, 4, 0, 0}, {0, 4 * s, 4 * s}, {0, -s, -s}},
        {"aim point lower and to the right", {Car::Camaro, 0, 0, 5, 5, 5}, {0, 0, 5}, {0.57735f, -0.57735f, -0.57735f}},
    };
    // The first angle swings the camera around the spot and the second lifts it: raised 45 at
    // distance 4 gives y and z of 4 * 0.7071 = 2.83. In the last case the camera stays at (0, 0,
    // 5) but aims at (5, -5, 0), so it looks along (5, -5, -5), which normalizes to 0.577 per
    // axis.
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        photo.DefaultCameraParameters = c.params;
        photo.SetCameraPos(Car::Camaro);
        const engine::Vector3 offset = camera.Position() - spot.Position();
        EXPECT_LT((offset - c.cameraFromSpot).Magnitude(), 1e-3f) << offset.x << ", " << offset.y << ", " << offset.z;
        EXPECT_LT((camera.Forward() - c.looksAlong).Magnitude(), 1e-3f);
    }
}

}  // namespace
