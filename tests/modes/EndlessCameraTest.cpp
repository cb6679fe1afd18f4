// The endless level's cameras: the upward one over a plank pitched steeper
// than 40 degrees, staying a second after the road below is gone unless the
// car lands again, and the downward one while the car is high above the road.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "level/CameraController.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/EndlessCamera.h"

namespace {

using endlesstest::EndlessFixture;
using engine::Vector3;
using engine::VirtualCamera;

class EndlessCameraTest : public EndlessFixture {
protected:
    EndlessCameraTest() {
        controller = engine::GameObject::Create("Main Camera")->AddComponent<CameraController>();
        engine::GameObject* rig = engine::GameObject::Create("EndlessCameras");
        rig->SetActive(false);
        cameras = rig->AddComponent<EndlessCamera>();
        auto camera = [&](const char* name) {
            engine::GameObject* o = engine::GameObject::Create(name);
            o->transform().SetParent(&rig->transform());
            o->SetActive(false);
            return o->AddComponent<VirtualCamera>();
        };
        cameras->normalCam = camera("Normal");
        cameras->UpwardCam = camera("Up");
        cameras->DownwardCam = camera("Down");
        cameras->UseCustomEnterBlendTime = true;
        rig->SetActive(true);
    }
    /// A road piece on the platform layer, pitched `pitch` degrees (negative: climbing).
    engine::GameObject* Plank(const Vector3& at, float pitch) {
        engine::GameObject* o = engine::GameObject::Create("Plank");
        o->SetLayer(EndlessCamera::RoadLayer);
        o->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(pitch, 90, 0));
        o->AddComponent<engine::BoxCollider>()->size = {9, 0.5f, 4};
        return o;
    }
    bool Listed(const VirtualCamera* camera) const {
        for (const auto& c : controller->currentCameras)
            if (c.Get() == camera) return true;
        return false;
    }

    CameraController* controller = nullptr;
    EndlessCamera* cameras = nullptr;
};

TEST_F(EndlessCameraTest, APlankPitchedBeyond40DegreesBringsTheUpwardCameraWithItsBlend) {
    CarController* car = StandIn({0, 2, 0});
    Frames(4);  // the camera controller settles on the new car
    controller->SetBlendTime(0.4f);
    struct Row {
        float pitch;
        bool up;
    } rows[] = {{-39, false}, {-41, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pitch);
        engine::GameObject* plank = Plank({0, 0, 0}, row.pitch);
        Frames(2);
        EXPECT_EQ(cameras->upEnabled, row.up);
        EXPECT_EQ(Listed(cameras->UpwardCam.Get()), row.up);
        if (row.up) {
            EXPECT_EQ(cameras->UpwardCam->priority, CameraController::InsideCameraZonePriority);
            EXPECT_FLOAT_EQ(controller->currentBlendTime, 1.5f) << "the custom enter blend";
        }
        world->Destroy(plank);
        Frames(1);
    }
    (void)car;
}

TEST_F(EndlessCameraTest, TheUpwardCameraStaysASecondAfterTheRoadIsGoneAndALandingKeepsIt) {
    Plank({0, 0, 0}, -41);
    CarController* car = StandIn({0, 2, 0});
    Frames(4);
    ASSERT_TRUE(cameras->upEnabled);
    // Off the road (nothing within 5 below): the one timer starts.
    car->transform().SetPosition({0, 12, 0});
    Frames(1);
    EXPECT_TRUE(cameras->UpwardTimerRunning());
    Seconds(0.5);
    // Landing again on the steep plank ends the timer: the camera stays.
    car->transform().SetPosition({0, 2, 0});
    Frames(1);
    EXPECT_FALSE(cameras->UpwardTimerRunning());
    Seconds(1.5);
    EXPECT_TRUE(cameras->upEnabled);
    // Off for good: dropped a second later, not before.
    car->transform().SetPosition({0, 12, 0});
    Seconds(0.9);
    EXPECT_TRUE(cameras->upEnabled);
    Seconds(0.2);
    EXPECT_FALSE(cameras->upEnabled);
    EXPECT_FALSE(Listed(cameras->UpwardCam.Get()));
}

TEST_F(EndlessCameraTest, ACarMoreThan20AboveThePieceBelowBringsTheDownwardCamera) {
    Plank({0, 0, 0}, 0);
    CarController* car = StandIn({0, 21, 0});
    Frames(4);
    EXPECT_TRUE(cameras->downEnabled);
    EXPECT_TRUE(Listed(cameras->DownwardCam.Get()));
    // With no road piece within 60 below, the choice stays as it is.
    car->transform().SetPosition({0, 70, 0});
    Frames(2);
    EXPECT_TRUE(cameras->downEnabled);
    car->transform().SetPosition({0, 19, 0});
    Frames(2);
    EXPECT_FALSE(cameras->downEnabled);
    EXPECT_TRUE(Listed(cameras->normalCam.Get())) << "back to the normal camera";
}

TEST_F(EndlessCameraTest, AtTheRunsEndTheCamerasLetGoOfTheCarForGood) {
    Plank({0, 0, 0}, 0);
    CarController* car = StandIn({0, 2, 0});
    Frames(4);
    ASSERT_TRUE(cameras->DownwardCam->follow);
    level->SetGameFinished(GameResult::Victory);
    EXPECT_TRUE(cameras->noFollow);
    EXPECT_FALSE(cameras->DownwardCam->follow);
    EXPECT_FALSE(cameras->normalCam->follow);
    EXPECT_TRUE(Listed(cameras->normalCam.Get()));
    car->transform().SetPosition({0, 30, 0});
    Frames(3);
    EXPECT_FALSE(cameras->downEnabled) << "nothing changes after the end";
}

}  // namespace
