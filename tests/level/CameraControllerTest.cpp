/*
 * Runs a CameraController frame by frame on a loaded camera rig and checks which virtual camera is
 * live, how long blends last and which field of view and dampings the lenses get. SpawnCar
 * registers a car whose velocity, wheel contact, race time and state are set by hand, and level
 * events are invoked directly in place of a real race. Frames ticks at 60 Hz, so times become
 * frame counts: the 1.5 s blend is 90 frames, checked shortly before and after its end.
 * Registering a car starts a cut, so tests that need a settled view first tick 3 frames, or 80
 * when they depend on the follow dampings.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "CameraRigFixture.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Time.h"
#include "level/OverridedStartCameraRun.h"
#include "level_objects/DeathRollerSparks.h"

namespace {

using engine::Vector3;
using engine::VirtualCamera;

using CameraControllerTest = CameraRigFixture;

// The references and the blend time are read straight after the rig is instantiated. The target,
// scene parent and clip plane are read after one tick, by which time the controller's start-up has
// run.
TEST_F(CameraControllerTest, RigLoadsWithItsCamerasWired) {
    ASSERT_TRUE(controller && director && camera && forward && backward && cart);
    EXPECT_EQ(CameraController::Instance, controller);
    EXPECT_EQ(controller->directorBrain.Get(), director);
    EXPECT_EQ(controller->originalBlendTime, 1.5f);
    Frames(1);
    EXPECT_NE(controller->target.Get(), nullptr);
    // This is the DollyCart that travels along the track, while the fixture's own cart is the
    // virtual camera of the start run.
    EXPECT_NE(controller->cart.Get(), nullptr);
    EXPECT_EQ(forward->transform().Parent(), nullptr) << "car cameras live at the scene root";
    EXPECT_EQ(forward->lens.nearClipPlane, controller->NearClipPlane);
    EXPECT_EQ(director->ActiveVirtualCamera(), forward);
}

// Race time 0 turns the start run on. The 120 frames before the state change cover the whole 2 s
// ride, so the blend into the chase camera starts from the end of the track.
TEST_F(CameraControllerTest, StartRunRidesTheTrackAndBlendsIntoTheChaseCamera) {
    CarController* car = SpawnCar({10, 0, 0}, 0, GameState::NotStarted);
    ASSERT_TRUE(controller->isStartCameraOn);
    Frames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), cart);
    EXPECT_FALSE(director->IsBlending()) << "the level opens on the start camera at once";
    EXPECT_EQ(cart->priority, CameraController::CartCarCameraPriority);
    EXPECT_EQ(cart->lookAt.Get(), &car->transform());

    // The cart eases along the track: half the time is half the way.
    engine::DollyCart* dolly = controller->cart.Get();
    ASSERT_NE(dolly, nullptr);
    // With the frame above this makes 60, or 1 s of the 2 s ride, where a symmetric ease stands at
    // 0.5.
    Frames(59);
    EXPECT_NEAR(dolly->position, 0.5f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(dolly->position, 1.0f, 1e-6f);

    // The test raises no event here, so the controller has to notice the new state during its own
    // tick.
    level->gameState = GameState::Running;
    Frames(1);
    EXPECT_FALSE(controller->isStartCameraOn);
    EXPECT_EQ(cart->priority, 0);
    EXPECT_EQ(director->ActiveVirtualCamera(), forward);
    EXPECT_TRUE(director->IsBlending());
    // One blend frame has already run, so this is frame 46 of 90, a progress of about 0.51. The
    // tolerance allows one or two frames of difference.
    Frames(45);
    EXPECT_NEAR(director->BlendProgress(), 0.5f, 0.02f);
    EXPECT_TRUE(cart->gameObject().ActiveSelf());
    // Frame 92 in all, just past the 90 of the blend. Until then the start camera must stay
    // active, since the blend still takes part of its picture from it.
    Frames(46);
    EXPECT_FALSE(director->IsBlending());
    EXPECT_FALSE(cart->gameObject().ActiveSelf()) << "switched off once the blend is over";
}

// Race time decides here, not the state: both cases are Running, yet 0.5 s starts the run and 5 s
// does not. That is why tests wanting the chase view at once spawn their car at time 5.
TEST_F(CameraControllerTest, StartRunOnlyForAFreshStart) {
    struct Case {
        float gameTime;
        bool startRun;
    };
    for (const Case& c : {Case{0.5f, true}, Case{5, false}}) {
        // The first case leaves the flag on, so without this reset the second could fail on a
        // leftover value.
        controller->isStartCameraOn = false;
        SpawnCar({0, 0, 0}, c.gameTime, GameState::Running);
        EXPECT_EQ(controller->isStartCameraOn, c.startRun) << c.gameTime;
    }
}

// The backward camera needs both a speed of -5 m/s or lower and ground contact: -4.9 stays
// forward, -5 switches, and -5 in the air switches back. The rows share one car and run in order,
// so the return to the forward camera is covered too.
TEST_F(CameraControllerTest, BackwardCameraTakesOverWhenReversingOnTheGround) {
    struct Case {
        float speed;  // along the heading
        bool onGround;
        bool backwardLive;
    };
    const std::vector<Case> cases = {
        {10, true, false}, {-4.9f, true, false}, {-5, true, true}, {-5, false, false}, {-20, true, true},
    };
    CarController* car = SpawnCar({0, 0, 0}, 5, GameState::Running);
    for (const Case& c : cases) {
        SetSpeed(car, c.speed);
        SetGround(car, c.onGround);
        Frames(1);
        EXPECT_EQ(!controller->isForwardCameraOn, c.backwardLive) << c.speed << " " << c.onGround;
        // The live camera changes in the same tick as the priorities, and the blend only affects
        // the picture, so one frame per row is enough.
        EXPECT_EQ(director->ActiveVirtualCamera(), c.backwardLive ? backward : forward) << c.speed << " " << c.onGround;
        EXPECT_EQ(forward->priority, c.backwardLive ? 0 : CameraController::BaseCarCameraPriority);
        EXPECT_EQ(backward->priority, c.backwardLive ? CameraController::BaseCarCameraPriority : 0);
    }
    // Before the race the car reads as standing still: the forward camera stays.
    level->gameState = GameState::NotStarted;
    // This speed kept the backward camera live in the last row, so only the changed state can
    // bring the forward one back.
    SetSpeed(car, -20);
    Frames(1);
    EXPECT_TRUE(controller->isForwardCameraOn);
}

// The target angle rises from 40 degrees at rest to 50 at 50 km/h and to 60 at 100 km/h, where it
// is capped, so 70 km/h gives 50 + 20 / 50 * 10 = 54. The lens approaches it by at most 0.5 a
// frame: from 40, one frame gives 40.5, nine more 45 and ten more 50.
TEST_F(CameraControllerTest, FieldOfViewWidensWithSpeedByAtMostHalfADegreeAFrame) {
    struct Row {
        float kmh;
        int frames;  // frames at that speed
        float fov;   // on both car cameras and the real camera afterwards
    };
    const std::vector<Row> rows = {
        {50, 1, 40.5f}, {50, 9, 45},  {50, 10, 50}, {50, 10, 50},  {100, 4, 52},
        {300, 16, 60},  {300, 5, 60}, {0, 2, 59},   {70, 100, 54},
    };
    CarController* car = SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(3);  // the respawn cut
    ASSERT_FALSE(director->IsBlending());
    // Fixes the angle the next step starts from, so the first row does not depend on what the
    // frames above did to it.
    controller->lastLerp = 40;
    // A row starts from the angle the previous one left, so the rows cannot be reordered on their
    // own. Going from 50 at 100 km/h, 4 frames add 2 degrees and give 52, still short of the
    // target of 60.
    for (const Row& r : rows) {
        SetSpeed(car, r.kmh / 3.6f);
        Frames(r.frames);
        EXPECT_NEAR(forward->lens.fieldOfView, r.fov, 1e-3f) << r.kmh << " km/h";
        EXPECT_NEAR(backward->lens.fieldOfView, r.fov, 1e-3f) << r.kmh << " km/h";
        EXPECT_NEAR(camera->fieldOfView, r.fov, 1e-3f) << r.kmh << " km/h";
    }
}

TEST_F(CameraControllerTest, FieldOfViewHoldsWhileTheDirectorBlends) {
    CarController* car = SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(3);
    // The speed is past the -5 m/s limit, and the switch starts a 90-frame blend, so the 21 frames
    // ticked below all fall inside it.
    SetSpeed(car, -10);  // the backward camera takes over with a blend
    Frames(1);
    ASSERT_TRUE(director->IsBlending());
    const float held = backward->lens.fieldOfView;
    Frames(20);
    EXPECT_EQ(forward->lens.fieldOfView, held);
    EXPECT_EQ(backward->lens.fieldOfView, held);
}

// Follows a revive in its order: OnBeforeCheckpointActivated drops the listed cameras and starts
// the reset, OnPlayerCarSet brings in the car, and a few ticks later the reset ends. The blend
// time is held at 0 meanwhile, so the jump of 300 m is a cut and not a 1.5 s flight.
TEST_F(CameraControllerTest, ReviveDropsExtraCamerasAndCutsBackToTheCar) {
    CarController* car = SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(3);
    VirtualCamera* zone = engine::GameObject::Create("Zone")->AddComponent<VirtualCamera>();
    zone->transform().SetPosition({0, 40, 0});
    zone->priority = 0;
    controller->SetVirtualCamera(zone, VirtualCameraType::CameraZone);
    // Longer than the 90 frames of the blend, so the zone camera has fully taken over when the
    // revive comes.
    Frames(200);
    ASSERT_EQ(director->ActiveVirtualCamera(), zone);

    car->transform().SetPosition({300, 0, 0});
    level->OnBeforeCheckpointActivated.Invoke();
    EXPECT_TRUE(controller->isResetting);
    EXPECT_TRUE(controller->currentCameras.empty());
    EXPECT_FALSE(zone->gameObject().ActiveSelf());
    controller->SetTemporaryTime(3);
    EXPECT_EQ(controller->currentBlendTime, 0) << "no blend request lengthens the cut";

    level->OnPlayerCarSet.Invoke();  // the respawned car registers
    Frames(1);
    EXPECT_EQ(director->ActiveVirtualCamera(), forward);
    EXPECT_FALSE(director->IsBlending());
    EXPECT_EQ(camera->transform().Position(), forward->transform().Position());
    // The body offset is taken in the car's own space, so a camera with zero damping must sit
    // exactly on that point one frame after the jump.
    EXPECT_LT(Vector3::Distance(forward->transform().Position(), car->transform().TransformPoint(forward->body.offset)),
              1e-3f)
        << "the view is on the car at once";
    EXPECT_FALSE(controller->isStartCameraOn);
    Frames(2);
    EXPECT_FALSE(controller->isResetting);
    EXPECT_EQ(controller->currentBlendTime, 1.5f);
    EXPECT_EQ(director->defaultBlendTime, 1.5f);
    EXPECT_EQ(forward->body.xDamping, 0) << "the forward camera follows rigidly for a second more";
    // Just over 1 s. A test that reads the authored dampings earlier than this would see 0, hence
    // the 80 frames other tests wait after a spawn.
    Frames(61);
    EXPECT_FLOAT_EQ(forward->body.xDamping, 0.3f) << "the dampings come back after the snap";
}

TEST_F(CameraControllerTest, ExtraCamerasByTypeAreListedOnceAndDroppedAfterTheBlend) {
    SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(3);
    struct Case {
        VirtualCameraType type;
        int priority;
    };
    // The value 9 is none of the types listed before it and gets 15, the same priority as Car.
    for (const Case& c : {Case{VirtualCameraType::Start, 16}, Case{VirtualCameraType::Car, 15},
                          Case{VirtualCameraType::CameraZone, 20}, Case{VirtualCameraType::Death, 25},
                          Case{VirtualCameraType::Goal, 25}, Case{static_cast<VirtualCameraType>(9), 15}})
        EXPECT_EQ(CameraController::GetPriority(c.type), c.priority);

    VirtualCamera* death = engine::GameObject::Create("Death")->AddComponent<VirtualCamera>();
    VirtualCamera* zone = engine::GameObject::Create("Zone")->AddComponent<VirtualCamera>();
    zone->gameObject().SetActive(false);
    controller->SetVirtualCamera(death, VirtualCameraType::Death);
    // The repeated call must leave one entry, as a duplicate could stay listed after a single
    // DisableVirtualCamera.
    controller->SetVirtualCamera(death, VirtualCameraType::Death);
    EXPECT_EQ(controller->currentCameras.size(), 1u);
    EXPECT_EQ(controller->GetCurrentPriority(), 25);
    // The zone's 20 is below the 25 of the death camera, so it is listed and switched on, but its
    // 4 s blend request is not adopted.
    controller->SetVirtualCamera(zone, VirtualCameraType::CameraZone, 4.0f);
    EXPECT_TRUE(zone->gameObject().ActiveSelf());
    EXPECT_EQ(zone->priority, 20);
    EXPECT_EQ(controller->currentBlendTime, 1.5f) << "the zone does not take over from the death camera";

    // An exit of 0.5 s is 30 frames, so the camera is still on after 29 and off after 31. The
    // shorter blend time applies only for that exit and then returns to 1.5.
    controller->DisableVirtualCamera(death, 0.5f);
    EXPECT_EQ(death->priority, 0);
    EXPECT_EQ(controller->currentBlendTime, 0.5f);
    Frames(29);
    EXPECT_TRUE(death->gameObject().ActiveSelf());
    Frames(2);
    EXPECT_FALSE(death->gameObject().ActiveSelf()) << "off after the exit blend";
    EXPECT_EQ(controller->currentBlendTime, 1.5f);

    VirtualCamera* stray = engine::GameObject::Create("Stray")->AddComponent<VirtualCamera>();
    controller->DisableVirtualCamera(stray);
    EXPECT_FALSE(stray->gameObject().ActiveSelf()) << "an unlisted camera goes off at once";
}

// A strength of 2 reaches the noise as a gain of 20. The time -1 falls back to 0.1 s, or 6 frames,
// so the gain is checked after 5 and 7 frames; 0.5 s is 30 frames, checked after 29 and 31.
TEST_F(CameraControllerTest, ShakeUsesTheLiveCamerasNoiseForItsTime) {
    SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(3);
    engine::CameraNoise* noise = forward->Noise();
    ASSERT_NE(noise, nullptr);
    struct Case {
        float time;
        int stillOnAfter, offAfter;  // frames
    };
    for (const Case& c : {Case{-1, 5, 7}, Case{0.5f, 29, 31}}) {
        controller->ShakeCamera01(2, c.time);
        EXPECT_EQ(noise->amplitudeGain, 20);
        Frames(c.stillOnAfter);
        EXPECT_EQ(noise->amplitudeGain, 20) << c.time;
        Frames(c.offAfter - c.stillOnAfter);
        EXPECT_EQ(noise->amplitudeGain, 0) << c.time;
    }
    controller->ShakeCamera(5, 10);
    // No frame is ticked between the shake and this event, so the zero comes from the revive and
    // not from the shake running out.
    level->OnBeforeCheckpointActivated.Invoke();
    EXPECT_EQ(noise->amplitudeGain, 0) << "a revive does not leave the view shaking";
}

// The expected damping fits 0.6 times the gap when the ground is near: 0.5 m gives 0.3 and 0.25 m
// gives 0.15. At 2 m the full 0.6 applies.
TEST_F(CameraControllerTest, GroundCloseBelowStiffensTheVerticalFollow) {
    engine::PhysicsWorld physics(world);
    CarController* car = SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(80);  // past the snap: the authored dampings are back
    const Vector3 cam = forward->transform().Position();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->size = Vector3(4, 1, 4);
    struct Case {
        float gap;  // from the camera down to the ground
        float yDamping;
    };
    for (const Case& c : {Case{0.5f, 0.3f}, Case{0.25f, 0.15f}, Case{2.0f, 0.6f}}) {
        // The box is 1 m tall and placed by its centre, so the extra 0.5 puts its top face exactly
        // the gap below the camera.
        ground->transform().SetPosition(cam - Vector3(0, c.gap + 0.5f, 0));
        Frames(2);
        EXPECT_NEAR(forward->body.yDamping, c.yDamping, 1e-3f) << c.gap;
    }
    (void)car;
}

// The OverridedStartCameraRun has to exist before SpawnCar, which ticks a frame and raises
// OnPlayerCarSet; isCartCameraOverrided is already set when it returns.
TEST_F(CameraControllerTest, LevelOwnStartRunReplacesTheStandardOne) {
    engine::GameObject* runObject = engine::GameObject::Create("OwnRun");
    auto* run = runObject->AddComponent<OverridedStartCameraRun>();
    VirtualCamera* own = engine::GameObject::Create("OwnCam")->AddComponent<VirtualCamera>();
    own->priority = 0;
    run->CartCamera = own;
    SpawnCar({0, 0, 0}, 0, GameState::NotStarted);
    EXPECT_TRUE(controller->isCartCameraOverrided);
    Frames(1);
    EXPECT_FALSE(cart->gameObject().ActiveSelf()) << "the standard start camera stays off";
    EXPECT_EQ(director->ActiveVirtualCamera(), own);
    level->gameState = GameState::Running;
    Frames(1);
    EXPECT_EQ(own->priority, 0);
    EXPECT_EQ(director->ActiveVirtualCamera(), forward);
    EXPECT_TRUE(director->IsBlending());
    // That makes 119 frames since the race began, just short of 2 s, and three more make 122. The
    // 2 s outlast the 90-frame blend, so the camera is not switched off while it still shows.
    Frames(118);
    EXPECT_TRUE(own->gameObject().ActiveSelf());
    Frames(3);
    EXPECT_FALSE(own->gameObject().ActiveSelf()) << "off 2 s after the race begins";
}

TEST_F(CameraControllerTest, GameEndLetsTheCarDriveOutOfThePicture) {
    CarController* car = SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(3);
    const Vector3 before = forward->transform().Position();
    level->OnGameFinished.Invoke();
    // The camera stands to the side of the car and looks along z. With the car 50 m further along
    // x, a camera that stays put but keeps aiming must turn mostly toward +x.
    car->transform().SetPosition({50, 0, 0});
    Frames(30);
    EXPECT_EQ(forward->transform().Position(), before);
    EXPECT_GT(forward->transform().Forward().x, 0.5f) << "still looking at the car";
}

TEST_F(CameraControllerTest, TheSpikedRollerKeepsTheCameraOnItsSideOfThePlayersBody) {
    // Bodies caught heading +x on the roller's top, near and far sides; the last two are drawn past upright.
    struct Case {
        const char* name;
        Vector3 offset;  // the body from the roller's centre
        float pitch;
    };
    const Case cases[] = {
        {"on top, level", {0, 3, 0}, 0},
        {"on top, nose down", {-1.5f, 2.5f, 0}, 40},
        {"on the near side, nose down", {-3, 0.5f, 0}, 60},
        {"on the far side, nose down", {3, -0.5f, 0}, 80},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cars, bodies and rollers of earlier cases stay in the world, so each case moves 200 m on
        // to keep clear of them.
        CarController* car = SpawnCar({x += 200, 0, 0}, 5, GameState::Running);
        Frames(60);
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform().SetPositionAndRotation(car->Position(), engine::Quaternion::Euler(c.pitch, 90, 0));
        // Works back from the body to the roller: with the offset {0, 3, 0} the centre lies 3 m
        // below the car.
        const Vector3 centre = car->Position() - c.offset;
        engine::GameObject* roller = engine::GameObject::Create("Roller");
        roller->transform().SetPositionAndRotation(centre, engine::Quaternion::Euler(0, 90, 0));
        engine::GameObject* drum = engine::GameObject::Create("Drum");
        drum->transform().SetParent(&roller->transform(), false);
        drum->transform().SetLocalEulerAngles({0, 0, 90});
        auto* spikes = roller->AddComponent<DeathRollerSparks>();
        spikes->theSparks = engine::GameObject::Create("Sparks");
        Frames(1);
        // The forward camera looks at the car's left side (-z of a car heading +x) from 12 m.
        const auto side = [&] { return body->transform().Position().z - camera->transform().Position().z; };
        ASSERT_GT(side(), 10.0f);
        // The point handed over lies at 80% of the offset, so for a body 3 m above the centre it
        // is 2.4 m up.
        spikes->AddCar(&body->transform(), centre + c.offset * 0.8f, true);
        // Keeps the smallest sideways distance over the whole 2 s, so a camera that swings through
        // the body midway fails even if it ends on the right side.
        float nearest = side();
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            nearest = std::min(nearest, side());
        }
        EXPECT_GT(nearest, 10.0f) << "the camera stays clear of the body, on its side";
        EXPECT_NEAR(Vector3::Distance(body->transform().Position(), centre), spikes->Radius, 1e-3f) << "drawn in";
    }
}

}  // namespace

namespace {

using engine::Vector3;
using CameraReplayTest = CameraRigFixture;

// The speed comes from how far the ghost moved in a frame. Unlike with the player's car, the angle
// goes straight to its target: from 50 to 60 degrees in one frame.
TEST_F(CameraReplayTest, ReplayCarSpeedSetsTheFieldOfViewAndAPausedFrameKeepsIt) {
    SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(3);
    engine::GameObject* ghost = engine::GameObject::Create("Ghost");
    controller->SetReplayCar(ghost);
    EXPECT_EQ(forward->lookAt.Get(), &ghost->transform());
    // Only the look-at goes to the ghost itself. The follow stays on the controller's own target,
    // which is moved onto the ghost, as the last check shows.
    EXPECT_EQ(forward->follow.Get(), controller->target.Get());
    struct Row {
        float kmh;  // the ghost's speed over the frame
        float timeScale;
        float fov;
    };
    const std::vector<Row> rows = {{50, 1, 50}, {100, 1, 60}, {0, 1, 40}, {25, 1, 45}, {80, 0, 45}, {80, 1, 56}};
    float x = 0;
    for (const Row& r : rows) {
        engine::Time::SetTimeScale(r.timeScale);
        // At 50 km/h a frame covers 13.9 / 60 = 0.23 m. At scale 0 both distance and time are 0,
        // and their quotient would be NaN, so the angle must stay at 45 although the row says 80
        // km/h.
        x += r.kmh / 3.6f * static_cast<float>(Frame) * r.timeScale;
        ghost->transform().SetPosition({x, 0, 0});
        Frames(1);
        EXPECT_NEAR(forward->lens.fieldOfView, r.fov, 1e-2f) << r.kmh << " km/h, scale " << r.timeScale;
        EXPECT_FALSE(std::isnan(camera->fieldOfView));
    }
    // The scale is static and would carry over into later tests. The loop uses only EXPECT checks,
    // so a failing row still gets here.
    engine::Time::SetTimeScale(1);
    EXPECT_LT(Vector3::Distance(controller->target->Position(), ghost->transform().Position()), 1e-4f);
}

TEST_F(CameraReplayTest, CarriedCarFollowsRigidlyUntilReleased) {
    SpawnCar({0, 0, 0}, 5, GameState::Running);
    Frames(80);  // past the snap
    struct Step {
        bool parented;
        bool ignored;
        float x, horizontal;
    };
    // The last step builds on the one before: it starts from the restored 0.3 and 0.2 and shows
    // that ignoreParenting leaves them alone. No frame is ticked, so the event itself must apply
    // the dampings.
    for (const Step& s : {Step{true, false, 0, 0}, Step{false, false, 0.3f, 0.2f}, Step{true, true, 0.3f, 0.2f}}) {
        controller->ignoreParenting = s.ignored;
        level->OnPlayerCarParentedStatusChanged.Invoke(s.parented);
        EXPECT_FLOAT_EQ(forward->body.xDamping, s.x) << s.parented << s.ignored;
        EXPECT_FLOAT_EQ(forward->aim.horizontalDamping, s.horizontal) << s.parented << s.ignored;
    }
}

TEST_F(CameraReplayTest, ActivationOfTheSameCameraRestartsIt) {
    Frames(1);
    forward->gameObject().SetActive(true);
    // ActiveSelf is true both before and after the call, so a higher enable order is what reveals
    // the switch off and on.
    const auto before = forward->EnableOrder();
    controller->OnCameraActivated(forward, forward);
    EXPECT_TRUE(forward->gameObject().ActiveSelf());
    EXPECT_GT(forward->EnableOrder(), before) << "switched off and on again";
    // Plants a wrong far plane on the camera passed second, which the call must overwrite with the
    // controller's value.
    forward->lens.farClipPlane = 5;
    controller->OnCameraActivated(backward, forward);
    EXPECT_EQ(forward->lens.farClipPlane, controller->FarClippingPlane);
}

}  // namespace
