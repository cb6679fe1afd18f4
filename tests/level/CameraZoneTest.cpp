/*
 * Checks how a camera zone takes the view when the player's car is inside, shifts its aim ahead of
 * the car and gives both back on exit, respawn or a missed exit, and how two shake components
 * drive camera noise. Zone and Car build the pair, and the tests then mostly call the trigger
 * handlers by hand with the car's box. Only the layer test creates a PhysicsWorld and lets the
 * overlap itself raise the events. Aim easing and blends last 1.5 s, or 90 frames.
 */
#include <vector>

#include "CameraRigFixture.h"
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "engine/math/Easing.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/CameraZone.h"
#include "level/DirectorCameraShakeListener.h"
#include "level/ShakeCamera.h"

namespace {

using engine::Vector3;
using engine::VirtualCamera;

class CameraZoneTest : public CameraRigFixture {
protected:
    /// A 40 m cube of a zone at `at`, its camera aiming 10 m ahead of the car when fully inside.
    CameraZone* Zone(Vector3 at) {
        // The box reaches 20 m from its centre along each axis. The camera's two dampings differ
        // from each other and from 0, so a test can tell whether each was zeroed and put back in
        // its own place.
        engine::GameObject* o = engine::GameObject::Create("CameraZone");
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = Vector3(40, 40, 40);
        engine::GameObject* camObject = engine::GameObject::Create("ZoneCam");
        camObject->transform().SetParent(&o->transform());
        zoneCam = camObject->AddComponent<VirtualCamera>();
        zoneCam->body.xDamping = 0.7f;
        zoneCam->aim.horizontalDamping = 0.3f;
        auto* zone = o->AddComponent<CameraZone>();
        zone->Cam = zoneCam;
        zone->AimOffset = Vector3(10, 0, 0);
        return zone;
    }
    /// The player car with a body collider, standing at `at` in a running race.
    CarController* Car(Vector3 at) {
        // SpawnCar adds no collider, so one is added here and kept in carBox, the argument the
        // tests pass to OnTriggerEnter and OnTriggerExit.
        CarController* car = SpawnCar(at, 5, GameState::Running);
        carBox = car->gameObject().AddComponent<engine::BoxCollider>();
        Frames(3);  // past the respawn cut
        return car;
    }
    // Turns the aim target's lead into a share of the 10 m AimOffset: 0 is on the car and 1 is the
    // full offset. Measuring from the car keeps it valid after the car is moved.
    float AimShare(const CameraZone* zone, const CarController* car) const {
        return (zone->aimTarget->Position().x - car->Position().x) / 10.0f;
    }

    VirtualCamera* zoneCam = nullptr;
    engine::BoxCollider* carBox = nullptr;
};

/// Counts the trigger entries its object hears.
class EnterCount : public engine::Behaviour {
public:
    int enters = 0;

protected:
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

TEST_F(CameraZoneTest, ZoneMeetsOnlyCarsAndStillSeesThePlayerDriveIn) {
    engine::PhysicsWorld physics(world);
    CameraZone* zone = Zone({0, 0, 0});
    // Kinematic bodies standing in the zone (a level's builds, a car's part): only one on the car
    // layer hears of it.
    struct Row {
        int layer;
        int enters;
    };
    const Row rows[] = {{0, 0}, {GameLayers::Platform, 0}, {GameLayers::Car, 1}};
    std::vector<EnterCount*> heard;
    for (const Row& r : rows) {
        engine::GameObject* o = engine::GameObject::Create("Build");
        o->SetLayer(r.layer);
        // Stacks the bodies at heights 0, 5 and 10, all within the zone's 20 m half height. Being
        // kinematic, they stay there.
        o->transform().SetPosition(Vector3(0, 5.0f * static_cast<float>(heard.size()), 0));
        o->AddComponent<engine::Rigidbody>()->isKinematic = true;
        o->AddComponent<engine::BoxCollider>();
        heard.push_back(o->AddComponent<EnterCount>());
    }
    CarController* car = Car({-100, 0, 0});
    car->gameObject().SetLayer(GameLayers::Car);
    Frames(5);
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(heard[i]->enters, rows[i].enters) << rows[i].layer;
    // The body on the car layer has already met the zone, yet it is not the player's car, so the
    // zone must not count it.
    EXPECT_FALSE(zone->playerHasEntered);
    car->transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(zone->playerHasEntered) << "the physics still tells the zone of the player's car";
    EXPECT_EQ(zoneCam->priority, CameraController::InsideCameraZonePriority);
}

TEST_F(CameraZoneTest, ZoneTakesOverAndEasesTheAimInAndOut) {
    CameraZone* zone = Zone({0, 0, 0});
    CarController* car = Car({0, 0, 0});
    EXPECT_FALSE(zoneCam->gameObject().ActiveSelf());
    zone->OnTriggerEnter(*carBox);
    EXPECT_EQ(zoneCam->priority, CameraController::InsideCameraZonePriority);
    Frames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), zoneCam);
    struct Row {
        int frames;  // more frames
        float share;
    };
    // With the frame above, 44 more make 45 of 90, where InOutCubic gives 0.5. The curve rises by
    // about 3 / 90 = 0.033 a frame there, so a tolerance of 0.02 catches an error of a single
    // frame. The last row shows that the share holds at 1.
    for (const Row r : {Row{44, engine::Easing::Evaluate(engine::Ease::InOutCubic, 0.5f)}, Row{45, 1}, Row{30, 1}}) {
        Frames(r.frames);
        EXPECT_NEAR(AimShare(zone, car), r.share, 0.02f) << r.frames;
    }
    zone->OnTriggerExit(*carBox);
    EXPECT_EQ(zoneCam->priority, 0);
    Frames(45);
    EXPECT_NEAR(AimShare(zone, car), 0.5f, 0.02f);
    // Frame 91 since the exit, one past the end, so the aim is back on the car and the camera is
    // off.
    Frames(46);
    EXPECT_NEAR(AimShare(zone, car), 0, 1e-4f);
    EXPECT_FALSE(zoneCam->gameObject().ActiveSelf()) << "off after the blend";
}

TEST_F(CameraZoneTest, MissedExitDropsTheCameraWithinASecond) {
    CameraZone* zone = Zone({0, 0, 0});
    CarController* car = Car({0, 0, 0});
    // The entry is called by hand and no exit is sent, so the zone has to find out by itself that
    // the car is gone. The 61 frames below are just over 1 s.
    zone->OnTriggerEnter(*carBox);
    Frames(10);
    car->transform().SetPosition({51, 0, 0});  // past the zone's 40 m and the 10 m margin, no exit seen
    Frames(61);
    EXPECT_FALSE(zone->playerHasEntered);
    EXPECT_EQ(zoneCam->priority, 0);
    EXPECT_TRUE(controller->currentCameras.empty());
}

TEST_F(CameraZoneTest, RespawnOutsidePutsTheAimBackOnTheCar) {
    CameraZone* zone = Zone({0, 0, 0});
    CarController* car = Car({0, 0, 0});
    zone->OnTriggerEnter(*carBox);
    // More than the 90 frames of the ease, so the aim starts from the full 10 m offset.
    Frames(100);
    ASSERT_NEAR(AimShare(zone, car), 1, 1e-4f);
    car->transform().SetPosition({-100, 0, 0});
    level->OnPlayerCarSet.Invoke();
    EXPECT_TRUE(controller->currentCameras.empty()) << "the revive dropped the zone camera";
    // A single frame is allowed: the aim has to jump back, since easing out would leave the share
    // near 1 here.
    Frames(1);
    EXPECT_NEAR(AimShare(zone, car), 0, 1e-4f);
}

// The zone was never entered, so the dampings must follow the event even while its camera is not
// live.
TEST_F(CameraZoneTest, CarriedCarZeroesTheZoneCamerasDamping) {
    Zone({0, 0, 0});
    Car({0, 0, 0});
    level->OnPlayerCarParentedStatusChanged.Invoke(true);
    EXPECT_EQ(zoneCam->body.xDamping, 0);
    EXPECT_EQ(zoneCam->aim.horizontalDamping, 0);
    level->OnPlayerCarParentedStatusChanged.Invoke(false);
    EXPECT_FLOAT_EQ(zoneCam->body.xDamping, 0.7f);
    EXPECT_FLOAT_EQ(zoneCam->aim.horizontalDamping, 0.3f);
}

TEST_F(CameraZoneTest, ShakeComponentShakesTheLiveCameraEachTimeItIsSwitchedOn) {
    Car({0, 0, 0});
    engine::CameraNoise* noise = forward->Noise();
    ASSERT_NE(noise, nullptr);
    engine::GameObject* o = engine::GameObject::Create("Shake");
    // Switched off before the component is added, so the first shake starts with the SetActive
    // below and not during set-up.
    o->SetActive(false);
    o->AddComponent<ShakeCamera>();
    for (int round = 0; round < 2; ++round) {
        o->SetActive(true);
        EXPECT_EQ(noise->amplitudeGain, 20) << round;
        // The shake lasts 6 frames: still on after 5, over after 7. The second round shows that
        // being switched on again starts a new one.
        Frames(5);
        EXPECT_EQ(noise->amplitudeGain, 20) << round;
        Frames(2);
        EXPECT_EQ(noise->amplitudeGain, 0) << round << ": a 0.1 s shake";
        o->SetActive(false);
    }
}

TEST_F(CameraZoneTest, ShakeEventFadesLinearlyToStill) {
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject* o = engine::GameObject::Create("UpgradeCam");
    // The listener gets its camera while the object is off, so vcam is already set when SetActive
    // enables it.
    o->SetActive(false);
    auto* cam = o->AddComponent<VirtualCamera>();
    auto* noise = o->AddComponent<engine::CameraNoise>();
    o->AddComponent<DirectorCameraShakeListener>()->vcam = cam;
    o->SetActive(true);
    game->DirectorCameraShakeEvent(2, 0.5f);
    EXPECT_EQ(noise->amplitudeGain, 2);
    // Half of the 30 frames in 0.5 s, so the gain has dropped from 2 to 1. At frame 30 rounding
    // may leave a tiny rest, and exact 0 is only required two frames later.
    Frames(15);
    EXPECT_NEAR(noise->amplitudeGain, 1, 1e-3f);
    Frames(15);
    EXPECT_NEAR(noise->amplitudeGain, 0, 1e-3f);
    Frames(2);
    EXPECT_EQ(noise->amplitudeGain, 0);
    o->SetActive(false);
    game->DirectorCameraShakeEvent(2, 0.5f);
    EXPECT_EQ(noise->amplitudeGain, 0) << "a switched-off listener ignores the event";
}

}  // namespace
