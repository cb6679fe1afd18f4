// The endless level's cameras: the upward one over a plank pitched steeper
// than 40 degrees, staying a second after the road below is gone unless the
// car lands again, and the downward one while the car is high above the road.
#include <gtest/gtest.h>

#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "level/CameraController.h"
#include "level/VirtualCameraType.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/EndlessCamera.h"
#include "support/AllocationCounter.h"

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

TEST_F(EndlessCameraTest, SwitchingTheExtraCamerasOnAndOffAllocatesNothingOnceWarm) {
    // As in the level: the director shows the cameras (and reads their list every frame).
    controller->directorBrain = controller->gameObject().AddComponent<engine::CameraDirector>();
    cameras->UseCustomExitBlendTime = true;
    Plank({0, 0, 0}, 0);
    Plank({100, 0, 0}, -41);
    CarController* car = StandIn({0, 2, 0});
    Frames(4);
    // Down high over the road, back; up a steep plank, and off it again.
    int switches = 0;
    auto cycle = [&] {
        for (const Vector3& at : {Vector3{0, 25, 0}, Vector3{0, 2, 0}, Vector3{100, 2, 0}, Vector3{0, 2, 0}}) {
            car->transform().SetPosition(at);
            Frames(120);  // past the blends and the disabling routines
            switches += cameras->downEnabled + cameras->upEnabled;
        }
    };
    for (int i = 0; i < 3; ++i) cycle();
    ASSERT_FALSE(cameras->downEnabled);
    ASSERT_FALSE(cameras->upEnabled);
    const long long before = test_support::AllocationCount().load();
    for (int i = 0; i < 10; ++i) cycle();
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    EXPECT_EQ(switches, 2 * 13) << "each camera came on once a cycle";
}

// The road's new car is set on its respawn and again at its start.
TEST_F(EndlessCameraTest, TheCarSetAgainAllocatesNothingAndItsDeathStillLetsTheCamerasGo) {
    Plank({0, 0, 0}, 0);
    CarController* car = StandIn({0, 2, 0});
    level->SetCar(car);
    Frames(4);
    ASSERT_TRUE(cameras->DownwardCam->follow);
    const long long before = test_support::AllocationCount().load();
    for (int i = 0; i < 3; ++i) level->SetCar(car);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    EXPECT_EQ(level->AllCarsIncludingPlayer().size(), 1u) << "listed once";
    car->OnCarDied();
    EXPECT_FALSE(cameras->DownwardCam->follow) << "let go at the death";
}

// The biome change moves the car back near the origin in one frame: the live camera, a blend
// running between two cameras and the damped follow all come along instead of sweeping over.
TEST_F(EndlessCameraTest, WhenTheCarIsMovedBackTheCameraStaysOnItFromTheNextFrame) {
    auto* director = controller->gameObject().AddComponent<engine::CameraDirector>();
    controller->directorBrain = director;
    const Vector3 from{5000, 2, 0};
    Plank({5000, 0, 0}, 0);
    CarController* car = StandIn(from);
    // A stand-in never starts, so the controller's follow point stays put: the camera follows the car itself.
    cameras->normalCam->follow = &car->transform();
    cameras->normalCam->lookAt = &car->transform();
    Frames(4);
    controller->SetVirtualCamera(cameras->normalCam.Get(), VirtualCameraType::CameraZone);
    Frames(120);
    const float settled = (director->transform().Position() - car->transform().Position()).Magnitude();
    ASSERT_LT(settled, 30) << "the normal camera frames the car";
    // A blend to the downward camera is half way when the car goes.
    controller->SetVirtualCamera(cameras->DownwardCam.Get(), VirtualCameraType::CameraZone);
    Frames(30);
    ASSERT_TRUE(director->IsBlending());
    const Vector3 jump{-4870, -1500, 0};
    Plank(from + jump + Vector3{0, -2, 0}, 0);
    const Vector3 before = director->transform().Position() - car->transform().Position();
    level->SetPlayerCarPosition(from + jump);
    cameras->CarTeleported(jump);
    for (int frame = 1; frame <= 90; ++frame) {
        Frames(1);
        const Vector3 offset = director->transform().Position() - car->transform().Position();
        ASSERT_LT((offset - before).Magnitude(), 5) << "frame " << frame << " after the jump";
    }
}

}  // namespace
