// The force, speed and time zones acting on stand-in cars in a bare level.
#include <gtest/gtest.h>

#include "ZoneFixture.h"
#include "engine/physics/ConstantForce.h"
#include "engine/runtime/LogCapture.h"
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/Fan.h"
#include "level_objects/Sea.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"

namespace zonetest {
namespace {

using engine::Vector3;

class Zones : public ZoneFixture {};

TEST_F(Zones, AddForcePushesTheCarOncePerEntryOrOncePerCheckpoint) {
    struct Case {
        bool oncePerCheckpoint;
        bool reviveBetween;
        // With both flags set, the first entry uses up the push, the checkpoint gives it back and
        // the second entry pushes again: 2. Without the revive the second entry adds nothing: 1.
        int pushes;  // of the car over two entries
    } cases[] = {{false, false, 2}, {true, false, 1}, {true, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "once " << c.oncePerCheckpoint << " revive " << c.reviveBetween);
        auto* zone = MakeZone<AddForce>({0, 0, 0});
        zone->direction = &zone->transform();
        zone->force = 100;  // 2 m/s over one step
        zone->CanGiveForceOnlyOncePerCheckpoint = c.oncePerCheckpoint;
        StandInCar car = Car(true, {-10, 0, 0}, 2);
        float gained = 0;
        for (int entry = 0; entry < 2; ++entry) {
            if (entry == 1 && c.reviveBetween) level->OnCheckpointActivated();
            // Each entry starts from rest, so the velocity read after it is that entry's gain
            // alone and the gains can be summed.
            car.body->SetVelocity(Vector3::zero());
            Teleport(car, 0);
            Frames(6);
            gained += car.body->Velocity().x;
            car.body->SetVelocity(Vector3::zero());
            Teleport(car, -10);
            // The car has to be stepped while outside, or the next teleport would not count as a
            // new entry.
            Frames(6);
        }
        // Both of the car's colliders entered each time; the car counts once.
        EXPECT_NEAR(gained, 2.0f * static_cast<float>(c.pushes), 0.01f);
        // The next case puts its pad at the same place. A pad left over from this case would push
        // that car too.
        world.Destroy(&zone->gameObject());
        world.Destroy(&car.car->gameObject());
        Frames(1);
    }
}

TEST_F(Zones, SlowDownZoneClampsAt36KmhToTenMetresASecondAlongTheTravel) {
    // The zone is turned 90 degrees, so its local z runs along world x: the box reaches from x =
    // -3 to 3, and the car starts clear of it at -6.
    auto* zone = MakeZone<SlowDownZone>({0, 0, 0}, {4, 4, 6});
    zone->Type = SlowDownZone::SlowDownType::ClampSpeed;
    zone->ClampMaxSpeedKMH = 36;
    StandInCar car = Car(true, {-6, 0, 0});
    const Vector3 travel = Vector3(20, 0, 5).Normalized();
    car.body->SetVelocity(travel * 25);
    // Stops at the first frame that reports the car inside, so the speed is read right after the
    // clamp. The limit of 60 frames turns a missed entry into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 60 && !zone->IsInside(car.car); ++i) Frames(1);
    ASSERT_TRUE(zone->IsInside(car.car));
    EXPECT_NEAR(car.body->Velocity().Magnitude(), 10.0f, 1e-3f);
    // A dot product of 1 between unit vectors means the direction is unchanged. The slanted travel
    // would expose a clamp that cut only the x component.
    EXPECT_NEAR(Vector3::Dot(car.body->Velocity().Normalized(), travel), 1.0f, 1e-4f);
    // The cap is in km/h, as the car reads it.
    EXPECT_TRUE(car.car->isMaxSpeedOverrided);
    EXPECT_NEAR(car.car->overridedMaxSpeedKMH, 36.0f, 1e-3f);
}

TEST_F(Zones, ACarLeavingABrakingZoneIsBrakedToTheEndButNotCapped) {
    auto* zone = MakeZone<SlowDownZone>({0, 0, 0});
    // Half of 20 m/s gives an end speed of 10 m/s, reached over one second, or 60 frames.
    zone->Percentage = 0.5f;
    zone->SlowDownTime = 1;
    StandInCar car = Car(true, {0, 0, 0});
    car.body->SetVelocity({20, 0, 0});
    Frames(2);
    ASSERT_TRUE(zone->IsInside(car.car));
    car.body->SetVelocity({20, 0, 0});
    Frames(15);  // a quarter of the braking
    Teleport(car, 30);
    Frames(3);
    EXPECT_FALSE(zone->IsInside(car.car));
    EXPECT_FALSE(car.car->isMaxSpeedOverrided);
    const float midway = car.body->Velocity().x;
    // Above 10.5 shows that leaving did not finish the braking at once, below 19 that it had
    // already begun.
    EXPECT_GT(midway, 10.5f);
    EXPECT_LT(midway, 19.0f);
    // A full second more outlasts what is left of the braking, although the car is now far outside
    // the zone.
    Frames(60);
    EXPECT_NEAR(car.body->Velocity().x, 10.0f, 1e-3f);
    EXPECT_FALSE(car.car->isMaxSpeedOverrided) << "the end of the braking hands over the car's exit";
}

TEST_F(Zones, SpeedZonesFollowEachCarAndEachCollider) {
    // Both boxes are 20 m long in x and 4 m wide in z. With their centres 20 m apart in z, no car
    // touches both.
    auto* brake = MakeZone<SlowDownZone>({0, 0, 0}, {4, 4, 20});
    brake->Type = SlowDownZone::SlowDownType::ClampSpeed;
    auto* limit = MakeZone<SlowMaxSpeedZone>({0, 0, 20}, {4, 4, 20});
    limit->ClampMaxSpeedKMH = 60;
    StandInCar a = Car(true, {0, 0, 0}, 2), b = Car(false, {2.5f, 0, 0});
    StandInCar c = Car(true, {0, 0, 20}, 2), d = Car(false, {2.5f, 0, 20});
    Frames(3);
    for (const StandInCar* car : {&a, &b, &c, &d}) EXPECT_TRUE(car->car->isMaxSpeedOverrided);
    EXPECT_EQ(limit->CollidersInside(c.car), 2);

    // One of c's colliders leaves: c keeps its cap.
    c.parts[1]->transform().SetLocalPosition({0, 0, 10});
    // The moved part now lies at z = 30 while the zone ends at z = 22, so only one of the car's
    // two colliders remains inside.
    Frames(3);
    EXPECT_EQ(limit->CollidersInside(c.car), 1);
    EXPECT_TRUE(c.car->isMaxSpeedOverrided);

    // a and c leave whole: the other car in each zone stays capped.
    Teleport(a, 40);
    // x = 40 is well past the zones' end at x = 10, so all colliders of both cars are out.
    Teleport(c, 40);
    Frames(3);
    EXPECT_FALSE(a.car->isMaxSpeedOverrided);
    EXPECT_FALSE(c.car->isMaxSpeedOverrided);
    EXPECT_TRUE(b.car->isMaxSpeedOverrided);
    EXPECT_TRUE(d.car->isMaxSpeedOverrided);
    EXPECT_TRUE(brake->IsInside(b.car));
    EXPECT_NEAR(d.car->overridedMaxSpeedKMH, 60.0f, 1e-4f);
}

// Shared setup for the clock tests: one zone at the origin and a player car parked 10 m away, with
// one frame run before anything enters.
class SlowTime : public ZoneFixture {
protected:
    SlowTime() {
        zone = MakeZone<SlowTimeZone>({0, 0, 0});
        car = Car(true, {-10, 0, 0});
        Frames(1);
    }
    void Enter() {
        Teleport(car, 0);
        Frames(2);
        // A fatal assertion in a helper returns only from the helper, so the test body carries on
        // after a failure here.
        ASSERT_TRUE(zone->isInside);
    }
    SlowTimeZone* zone = nullptr;
    StandInCar car;
};

TEST_F(SlowTime, EasesDownInsideAndWaitsOutAPause) {
    Enter();
    engine::Time::SetTimeScale(0);
    // The zone is told of the change by hand, both when the pause begins and when it ends.
    zone->OnTimeScaleChanged();
    // The zone is partway through its easing here. If it kept writing its own value, the scale
    // would leave 0.
    Frames(60);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the pause holds";
    engine::Time::SetTimeScale(1);
    zone->OnTimeScaleChanged();
    Frames(120);
    EXPECT_NEAR(engine::Time::TimeScale(), 0.5f, 1e-3f);
}

TEST_F(SlowTime, AnExitMidwayRecoversWithoutEverLoweringTheScale) {
    Enter();
    Frames(10);
    const float atExit = engine::Time::TimeScale();
    // Strictly between 0.5 and 1, so the exit really falls in the middle of the easing.
    ASSERT_LT(atExit, 1.0f);
    ASSERT_GT(atExit, 0.5f);
    Teleport(car, -10);
    float last = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const float now = engine::Time::TimeScale();
        EXPECT_GE(now, last);
        // Comparing with the scale at the exit also catches a dip on the first frame, where `last`
        // is still 0.
        EXPECT_GE(now, atExit - 1e-6f) << "frame " << i;
        last = now;
    }
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(zone->isChanging);
}

TEST_F(SlowTime, ARevivePutsTheClockBackAtOnce) {
    Enter();
    Frames(60);
    ASSERT_NEAR(engine::Time::TimeScale(), 0.5f, 1e-3f);
    level->OnCheckpointActivated();
    // No frame has run since the checkpoint call, so the scale must be restored within that call.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The car still stands in the trigger, and these frames show that the slowdown does not start
    // again.
    Frames(30);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Zones, WaterDrownsACarOnceAndTheFanPushesOnlyWhileInside) {
    auto* sea = MakeZone<Sea>({0, 0, 0});
    sea->TouchKillsCar = false;
    StandInCar car = Car(false, {-10, 0, 0});
    Teleport(car, 0);
    Frames(2);
    EXPECT_TRUE(car.car->IsDrowned);
    EXPECT_EQ(car.body->drag, 12.0f);
    // Zero serves as a marker: a second drowning would set the drag to 12 again.
    car.body->drag = 0;
    Teleport(car, -10);
    Frames(2);
    Teleport(car, 0);
    Frames(2);
    EXPECT_EQ(car.body->drag, 0.0f) << "a drowned car is not drowned again";

    // Placed 30 m away in z, outside the sea's box.
    auto* fan = MakeZone<Fan>({0, 0, 30});
    fan->Direction = &fan->transform();
    fan->Force = 600;
    StandInCar player = Car(true, {0, 0, 30});
    Frames(60);
    const float pushed = player.body->Velocity().x;
    EXPECT_GT(pushed, 0.05f);
    Teleport(player, 50);
    Frames(2);
    const float out = player.body->Velocity().x;
    Frames(30);
    // Exact equality works because nothing else acts on the body once it is out: there is no
    // gravity and the car component is disabled.
    EXPECT_EQ(player.body->Velocity().x, out);
}

TEST_F(Zones, EveryNewPlayerCarGetsTheConstantForce) {
    auto* wind = engine::GameObject::Create("Wind")->AddComponent<AddConstantForce>();
    wind->ConstantForce = {300, 0, 0};
    Frames(1);
    StandInCar first = Car(true, {0, 0, 0});
    level->SetCar(first.car);
    // A revive registers a fresh car.
    StandInCar second = Car(true, {0, 0, 0});
    level->SetCar(second.car);
    // Both cars are checked, so the force must be added at each SetCar call and the first car must
    // keep its own.
    for (const StandInCar* car : {&first, &second}) {
        const auto* force = car->body->GetComponent<engine::ConstantForce>();
        ASSERT_NE(force, nullptr);
        EXPECT_EQ(force->force, Vector3(300, 0, 0));
    }
}

TEST_F(Zones, AZoneWithoutWhatItNeedsSaysSoByNameAndDoesNothing) {
    // Created before the zones, so that it is already capturing when they report.
    engine::LogCapture log;
    auto* pad = MakeZone<AddForce>({0, 0, 0});
    pad->gameObject().SetName("BoostPad7");
    pad->force = 500;
    auto* fan = MakeZone<Fan>({0, 0, 0});
    fan->gameObject().SetName("Wind3");
    engine::GameObject* bare = engine::GameObject::Create("Mud2");
    // Built by hand because MakeZone would give it a box.
    bare->AddComponent<SlowDownZone>();
    StandInCar car = Car(true, {0, 0, 0});
    Frames(30);
    EXPECT_TRUE(log.Contains("AddForce on \"BoostPad7\" has no direction transform", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Fan on \"Wind3\" has no direction transform", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("SlowDownZone on \"Mud2\" has no collider", engine::LogLevel::Error));
    // The car stood inside both the pad and the fan for 30 frames, so any push would show.
    EXPECT_EQ(car.body->Velocity(), Vector3::zero());
}

}  // namespace
}  // namespace zonetest
