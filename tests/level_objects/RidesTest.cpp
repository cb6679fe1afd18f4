// Barrel-roll ramps, catapults, seesaws, magnets, the car turner, tumbling
// scenery and the swing's push, on stand-in cars in a bare level.
#include <gtest/gtest.h>

#include "RideFixture.h"
#include "engine/scene/World.h"
#include "level/LevelPath.h"
#include "level_objects/AddTemporaryRigidbody.h"
#include "level_objects/CarAutoRotatorZone.h"
#include "level_objects/MagneticLift.h"
#include "level_objects/Seesaw.h"
#include "level_objects/SwingForce.h"
#include "level_objects/ThrowingPlatform.h"
#include "level_objects/TriggerForward.h"
#include "level_objects/ZerkRamp.h"

namespace zonetest {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Puts one ride at a time into a bare level, calls its trigger and animation handlers by hand and
// checks what the car or the ride does in the following frames. Cars are moved by teleporting or
// by setting their speed, so each expected angle, speed or status follows from the numbers in the
// test. Many checks depend on waits: a default frame is a sixtieth of a second and a physics step
// 0.02 s. The helpers supply the collider handed to the handlers, the node that rolls and the
// ground contact.
class Rides : public RideFixture {
protected:
    static engine::Collider& Part(const StandInCar& c) { return *c.parts[0]->GetComponent<engine::BoxCollider>(); }
    /// The node that carries the visible body.
    static engine::Transform* GiveCentre(StandInCar& c) {
        engine::GameObject* centre = engine::GameObject::Create("DriftCenterPoint");
        // The node starts without any local rotation, so what a test reads from it later is the
        // roll alone.
        centre->transform().SetParent(&c.car->transform(), false);
        c.car->DriftCenterPoint = &centre->transform();
        return &centre->transform();
    }
    static void OnGround(StandInCar& c, bool on) {
        // The list is cut to a single wheel, so this one flag decides whether the car touches the
        // ground.
        c.car->wheelData.resize(1);
        c.car->wheelData[0].IsOnGround = on;
    }
};

TEST_F(Rides, ABarrelRollRampRollsEachCarByItsOwnDistanceToTheTarget) {
    auto* ramp = MakeZone<ZerkRamp>({0, 0, 0});
    ramp->NumberOfLoops = 2;
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform().SetParent(&ramp->transform(), false);
    target->transform().SetPosition({8, 6, 0});  // its height does not count
    // The cars enter at different x: the first has 8 m to the target and the second 4 m. Their
    // heights differ from the target's and from each other's without changing those lengths.
    StandInCar a = Car(true, {0, 20, 0}), b = Car(false, {4, 30, 0}), taken = Car(false, {0, 40, 0});
    engine::Transform* centreA = GiveCentre(a);
    GiveCentre(b);
    taken.car->IsOverrided = true;  // another ramp holds it
    Frames(1);
    ramp->OnTriggerEnter(Part(a));
    ramp->OnTriggerEnter(Part(b));
    ramp->OnTriggerEnter(Part(taken));
    // The car already overridden is turned away, so two rides never roll the same car.
    ASSERT_EQ(ramp->cars.size(), 2u);
    EXPECT_EQ(ramp->Target(), &target->transform()) << "the first child";

    Teleport(a, 1);  // an eighth of the way: two loops make 90 degrees
    Frames(2);
    EXPECT_LT(AngleBetween(centreA->LocalRotation(), Quaternion::AngleAxis(90, Vector3::forward())), 0.1f);
    Teleport(a, 8);
    Teleport(b, 6);
    Frames(2);
    EXPECT_NEAR(ramp->t01[0], 1.0f, 1e-4f) << "720 degrees at the target";
    // Entered at x = 4 and now at 6, the second car has covered 2 of its 4 m.
    EXPECT_NEAR(ramp->t01[1], 0.5f, 1e-4f) << "the second car by its own entry and length";

    a.car->IsOverrided = false;  // landed
    Frames(1);
    ASSERT_EQ(ramp->cars.size(), 1u);
    // The second car moves up to the first slot when the other is removed, so the index into `t01`
    // changes with it.
    EXPECT_EQ(ramp->cars[0].Get(), b.car);
    Teleport(b, 8);
    Frames(2);
    EXPECT_NEAR(ramp->t01[0], 1.0f, 1e-4f);
    // A car that dies in the air is dropped as well, and with the last one gone the ramp is idle.
    b.car->IsAlive = false;
    Frames(1);
    EXPECT_FALSE(ramp->isCarFlying);

    // A target straight over the entry gives no length: no roll, and no NaN.
    target->transform().SetPosition({20, 6, 0});
    StandInCar c = Car(false, {20, 20, 0});
    engine::Transform* centreC = GiveCentre(c);
    ramp->OnTriggerEnter(Part(c));
    // Even 5 m beyond the entry the progress stays 0, because dividing by the zero length is
    // avoided.
    Teleport(c, 25);
    Frames(2);
    EXPECT_EQ(ramp->t01[0], 0.0f);
    EXPECT_EQ(centreC->LocalRotation(), Quaternion::identity());
}

TEST_F(Rides, ACatapultCountsDownOnlyBelowItsLimitThrowsALivingCarAndIdlesWhenLeft) {
    auto* catapult = MakeZone<ThrowingPlatform>({0, 0, 0});
    engine::GameObject* arm = engine::GameObject::Create("Arm");
    engine::GameObject* aim = engine::GameObject::Create("Aim");
    aim->transform().SetPosition({10, 10, 0});
    catapult->Platform = &arm->transform();
    catapult->Target = &aim->transform();
    catapult->ExtraForceFactor = 0.5f;
    using S = ThrowingPlatform::Status;
    // The limit of 2 is exclusive: 1.9 starts the countdown and 2.0 does not. A car that speeds up
    // during the countdown cancels it, while a launch under way ignores the speed.
    struct Case {
        float speed;
        S from, to;
    } cases[] = {{1.9f, S::Idle, S::Countdown},
                 {2.0f, S::Idle, S::Idle},
                 {2.1f, S::Idle, S::Idle},
                 {2.5f, S::Countdown, S::Idle},
                 {1.0f, S::Launched, S::Launched}};
    StandInCar car = Car(true, {0, 20, 0});
    // Gives the car a parent of its own, so that the launch can be seen to restore it.
    engine::GameObject* holder = engine::GameObject::Create("CarRoot");
    car.car->transform().SetParent(&holder->transform());
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        catapult->status = c.from;
        car.body->SetVelocity({c.speed, 0, 0});
        catapult->OnTriggerStay(Part(car));
        EXPECT_EQ(catapult->status, c.to);
    }
    catapult->status = S::Idle;
    // The last row left the car at 1 m/s, below the limit, so this call starts the countdown.
    catapult->OnTriggerStay(Part(car));
    // Stopped first, so that the speed read after the launch is the throw's alone.
    car.body->SetVelocity(Vector3::zero());
    catapult->OnCountdownAnimationFinished();
    EXPECT_EQ(catapult->status, S::Launched);
    EXPECT_EQ(car.car->transform().Parent(), &arm->transform());
    Frames(1);
    const Vector3 from = car.body->Position();
    catapult->OnLauncAnimationLaunchFrameReached();
    EXPECT_EQ(car.car->transform().Parent(), &holder->transform()) << "back under its own root";
    Frames(3);
    // The throw is the vector from the car to the target times the factor. From a height of 20 to
    // a target at 10 that is -10 * 0.5 = -5 m/s, so this car is thrown downwards.
    EXPECT_NEAR(car.body->Velocity().y, (10 - from.y) * 0.5f, 1e-3f);
    catapult->OnTriggerExit(Part(car));
    EXPECT_EQ(catapult->status, S::Idle);

    // Without a living car the animation's events do nothing.
    car.body->SetVelocity(Vector3::zero());
    catapult->OnTriggerStay(Part(car));
    // The car dies after the countdown began. The event then neither launches nor parents it, and
    // the status stays where it was.
    car.car->IsAlive = false;
    catapult->OnCountdownAnimationFinished();
    EXPECT_EQ(catapult->status, S::Countdown);
    EXPECT_EQ(car.car->transform().Parent(), &holder->transform());
}

TEST_F(Rides, ASeesawTiltsByTheCarsDistanceTowardsTheGoalWithinItsLimitAndLevelsOut) {
    engine::GameObject* pathObject = engine::GameObject::Create("LevelPath");
    auto* path = pathObject->AddComponent<LevelPath>();
    engine::GameObject* goal = engine::GameObject::Create("Goal");
    // The goal lies far out on +x, which settles the sign of the tilt: a car on that side gives
    // negative angles.
    goal->transform().SetPosition({500, 0, 0});
    path->goal = goal;
    engine::GameObject* board = engine::GameObject::Create("Board");
    auto* seesaw = board->AddComponent<Seesaw>();
    seesaw->Board = &board->transform();
    seesaw->RotatingSpeed = 2;
    seesaw->MassFactor = 2;
    seesaw->MaxAngle = 20;
    // The seesaw gets its entry and exit through the forwarder, whose own trigger is 50 m up and
    // out of the car's reach.
    auto* forward = MakeZone<TriggerForward>({0, 50, 0});
    forward->TargetScript = seesaw;
    StandInCar car = Car(true, {5, 0, 0});
    level->PlayerCar = car.car;
    OnGround(car, true);
    Frames(1);
    forward->OnTriggerEnter(Part(car));
    ASSERT_TRUE(seesaw->isPlayerInside);
    Frames(60);  // 5 m on the goal's side: -5 degrees a second
    EXPECT_NEAR(seesaw->currentAngle, -5, 0.1f);
    Teleport(car, -10);
    // Two frames let the new position take effect before the reference angle is read.
    Frames(2);
    const float before = seesaw->currentAngle;
    Frames(30);  // 10 m on the start's side: +10 a second
    EXPECT_NEAR(seesaw->currentAngle - before, 5, 0.1f);
    // Five seconds at 10 degrees a second would add 50, far past the limit, so the angle must be
    // exactly MaxAngle.
    Frames(300);
    EXPECT_EQ(seesaw->currentAngle, 20) << "clamped";
    EXPECT_LT(AngleBetween(board->transform().LocalRotation(), Quaternion::Euler(0, 0, 20)), 0.01f);

    forward->OnTriggerExit(Part(car));
    Frames(60);  // back at 2 degrees a second
    EXPECT_NEAR(seesaw->currentAngle, 18, 0.1f);
    // The remaining 18 degrees take 9 s at 2 a second. The 10 s given show that the board stops at
    // exactly 0 and does not swing past it.
    Frames(600);
    EXPECT_EQ(seesaw->currentAngle, 0);
    EXPECT_TRUE(seesaw->isInEquilibrium);

    // With levelling off the board keeps its tilt after the car leaves. At 2 degrees a second the
    // 120 frames would otherwise have taken about 4 degrees off.
    seesaw->ShouldAimToEquilibrium = false;
    forward->OnTriggerEnter(Part(car));
    Frames(60);
    forward->OnTriggerExit(Part(car));
    const float tilted = seesaw->currentAngle;
    Frames(120);
    EXPECT_EQ(seesaw->currentAngle, tilted);
    EXPECT_GT(tilted, 5);
}

TEST_F(Rides, AMagnetPullsAndDampsTheCarDropsItBlocksHalfASecondAndMayActOncePerCheckpoint) {
    auto* magnet = MakeZone<MagneticLift>({0, 10, 0});
    magnet->SuckingForce = 10;
    magnet->CanHappenOnlyOncePerCheckpoint = true;
    engine::GameObject* sparks = engine::GameObject::Create("Electricity");
    // Switched off beforehand, so that its being active later proves the entry turned it on.
    sparks->SetActive(false);
    magnet->electricityEffect = sparks;
    StandInCar car = Car(true, {0, 0, 0});
    level->PlayerCar = car.car;
    Run();
    Frames(1);
    car.body->SetVelocity({4, 0, 0});
    magnet->OnTriggerEnter(Part(car));
    EXPECT_TRUE(sparks->ActiveSelf());
    // The default damping at a 0.02 s step takes the whole sideways motion, never turns it round.
    float lastSideways = 4;
    // Checked frame by frame, because a damping that overshoots would show as a change of sign or
    // a growing speed and might be gone by the end.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        const float sideways = car.body->Velocity().x;
        EXPECT_GE(sideways, 0);
        EXPECT_LE(sideways, lastSideways);
        lastSideways = sideways;
    }
    EXPECT_LT(car.body->Velocity().x, 0.5f);
    EXPECT_GT(car.body->Velocity().y, 0) << "pulled up to the magnet";

    magnet->DropCar();
    EXPECT_FALSE(magnet->isIn);
    magnet->OnCheckpoint();  // the next checkpoint: the once-only rule no longer blocks
    magnet->OnTriggerEnter(Part(car));
    EXPECT_FALSE(magnet->isIn) << "within 0.5 s of the drop";
    // 33 frames are 0.55 s, just past the half-second block.
    Frames(33);
    magnet->OnTriggerEnter(Part(car));
    EXPECT_TRUE(magnet->isIn);
    magnet->DropCar();
    Frames(33);
    magnet->OnTriggerEnter(Part(car));
    // The half second is over here as well, so only the once-per-checkpoint rule can be refusing
    // the car.
    EXPECT_FALSE(magnet->isIn) << "once per checkpoint";
    magnet->OnCheckpoint();
    magnet->OnTriggerEnter(Part(car));
    EXPECT_TRUE(magnet->isIn);

    // A softer damping lets the sideways motion decay step by step.
    magnet->SlowCarForce = 10;
    car.body->SetVelocity({4, 0, 0});
    Frames(3);
    EXPECT_GT(car.body->Velocity().x, 4 * 0.8f * 0.8f * 0.8f - 0.01f);
    EXPECT_LT(car.body->Velocity().x, 4 * 0.8f + 0.01f);
    // A held car that disappears is let go.
    world.DestroyImmediate(&car.car->gameObject());
    Frames(3);
    EXPECT_FALSE(magnet->isIn);
}

TEST_F(Rides, TheTurnerTurnsAnAirborneCarToItsAngleInItsTimeUnlessAFlipButtonIsHeld) {
    auto* zone = MakeZone<CarAutoRotatorZone>({0, 0, 0});
    zone->TargetAngle = -30;
    zone->TimeToReachTheTargetAngle = 0.5f;
    StandInCar car = Car(false, {0, 0, 0});
    OnGround(car, true);
    Frames(1);
    // A flip button held at the entry: not turned, still ready.
    car.car->aiFlipBackward = true;
    zone->OnTriggerEnter(Part(car));
    EXPECT_FALSE(zone->isRotatingCar);
    // The refused entry must not use up the zone, or the next entry could not start the turn.
    EXPECT_FALSE(zone->hasFinished);
    car.car->aiFlipBackward = false;
    zone->OnTriggerEnter(Part(car));
    ASSERT_TRUE(zone->isRotatingCar);
    // The car is on the ground, so these frames must not count towards the 0.5 s of the turn.
    Frames(10);
    EXPECT_FALSE(zone->hasLifted) << "waits while on the ground";
    OnGround(car, false);
    Frames(33);  // 0.5 s and a little
    EXPECT_TRUE(zone->hasFinished);
    EXPECT_NEAR(zone->CurrentAngle(), -30, 0.5f);

    // A flip button held during the turn ends it for good (until a revive).
    zone->OnCheckoint();
    car.car->transform().SetRotation(Quaternion::identity());
    Frames(1);
    zone->OnTriggerEnter(Part(car));
    // A tenth of a second into a turn of half a second, so the button interrupts it well before
    // -30.
    Frames(6);
    car.car->aiFlipForward = true;
    Frames(1);
    EXPECT_TRUE(zone->hasFinished);
    const float stopped = zone->CurrentAngle();
    car.car->aiFlipForward = false;
    // The button is up again, but the zone counts as finished and this entry must change nothing.
    zone->OnTriggerEnter(Part(car));
    Frames(30);
    EXPECT_FALSE(zone->isRotatingCar);
    EXPECT_NEAR(zone->CurrentAngle(), stopped, 0.01f);
    EXPECT_GT(stopped, -30);
}

TEST_F(Rides, TumbledSceneryFreezesOneSecondAfterItSlowedToHalfAMetreASecond) {
    auto* crate = MakeZone<AddTemporaryRigidbody>({0, 0, 0});
    crate->Mass = 2;
    StandInCar car = Car(true, {0, 20, 0});
    level->PlayerCar = car.car;
    Frames(1);
    crate->OnTriggerEnter(Part(car));
    engine::Rigidbody* body = crate->rigidbody.Get();
    ASSERT_NE(body, nullptr);
    // Without gravity the crate keeps the speed the test gives it, so the test decides when it
    // counts as slow.
    body->useGravity = false;
    body->SetVelocity({3, 0, 0});
    crate->OnTriggerExit(Part(car));
    // A second and a half, longer than the rest period, shows that time spent moving does not
    // count towards it.
    Frames(90);
    EXPECT_NE(crate->rigidbody.Get(), nullptr) << "still moving";
    body->SetVelocity({0.4f, 0, 0});
    // Half a second below the limit is too short. Together with the next 33 frames it comes to
    // 1.05 s, and the body is removed.
    Frames(30);
    EXPECT_NE(crate->rigidbody.Get(), nullptr);
    Frames(33);
    EXPECT_EQ(crate->rigidbody.Get(), nullptr) << "frozen after a second at rest";
    EXPECT_FALSE(crate->doesCurrentlyHaveRigidbody);
    EXPECT_EQ(crate->GetComponent<engine::Rigidbody>(), nullptr);
}

TEST_F(Rides, TheSwingPushesTheCarInItAndLetsItGoFromItsCarrier) {
    auto* swing = MakeZone<SwingForce>({0, 0, 0});
    swing->forceThis = &swing->transform();  // forward is +x
    swing->forceAmount = 100;
    // The carrier hangs at a height of 30, and the car 4 m above it is near enough to stay
    // carried.
    Ride ride = MakeRide({0, 30, 0}, {5, 0, 0}, true, true);
    swing->ParentingObject_optional = &ride.zone->gameObject();
    StandInCar car = RootedCar(true, {0, 34, 0});
    Frames(1);
    ride.zone->OnTriggerEnter(Part(car));
    swing->OnTriggerEnter(Part(car));
    ASSERT_TRUE(ride.zone->IsCarInside());
    swing->AddForceToCar();
    // The push releases the car from the carrier within the same call, before a frame runs, so
    // that the car can move away freely.
    EXPECT_FALSE(ride.zone->IsCarInside());
    Frames(3);
    EXPECT_NEAR(car.body->Velocity().x, 2, 1e-3f);
    swing->OnTriggerExit(Part(car));
    // After the exit the call finds no car. A second push would have raised the speed from 2 to 4
    // m/s.
    swing->AddForceToCar();
    Frames(3);
    EXPECT_NEAR(car.body->Velocity().x, 2, 1e-3f) << "no car in it";
}

}  // namespace
}  // namespace zonetest
