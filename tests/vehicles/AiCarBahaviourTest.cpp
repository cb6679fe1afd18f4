// Computer drivers on the fake clock of the test world: one physics step and
// one frame of 0.02 s per tick.
#include <gtest/gtest.h>

#include "CarTestWorld.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "vehicles/AiCarBahaviour.h"

namespace vehicles_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Kind = AiCarBahaviour::AiCarBehaviourType;

/// The drift centre's yaw in (-180, 180].
float DriftYaw(const CarController& car) {
    float yaw = car.DriftCenterPoint->LocalRotation().EulerAngles().y;
    // A reading of 350 becomes -10, so a swing to either side keeps its sign and a nearly straight
    // body reads close to 0 instead of close to 360.
    return yaw > 180 ? yaw - 360 : yaw;
}

/// A running level with the player's car and a computer car of one kind.
struct AiRig {
    CarWorld w;
    CarController* player = nullptr;
    CarController* car = nullptr;
    AiCarBahaviour* ai = nullptr;

    // The world is stepped once before the constructor returns, so a test sees a driver that has
    // already run. If either car fails to spawn, ai stays null.
    AiRig(Kind kind, Vector3 playerAt, Vector3 carAt, float carYaw = 0, bool wakeTrigger = false) {
        w.MakeLevel(GameState::Running);
        player = w.Spawn(Car::Camaro, true, playerAt);
        car = w.Spawn(Car::Charger, false, carAt);
        // Fatal gtest assertions cannot be used in a constructor, so each test asserts on ai
        // before it touches the rig.
        if (!player || !car) return;
        // Yaw 90 faces +x, along the road, and carYaw is added to it: 30 gives 120, a heading
        // towards lower z.
        if (carYaw != 0) car->transform().SetRotation(Quaternion::Euler(0, 90 + carYaw, 0));
        if (wakeTrigger) {
            // The zone is added ahead of the driver and the first step, so it is there however
            // early the driver looks for one.
            auto* zone = car->gameObject().AddComponent<engine::BoxCollider>();
            zone->isTrigger = true;
            // In the car's own axes: 6 m to each side and 15 m ahead and behind, so a target 60 m
            // back starts outside it.
            zone->size = Vector3(12, 4, 30);
        }
        ai = car->gameObject().AddComponent<AiCarBahaviour>();
        ai->BehaviourType = kind;
        w.Steps();
    }
};

TEST(AiCarBahaviourTest, AChaseCarDecidesAtMostOncePerSecondWhetherItsTargetIsAhead) {
    // The target jumps from ahead to behind and back every 0.3 s; the chase car
    // only looks once a second, pressing on while the target is ahead.
    AiRig r(Kind::ChaseCar, Vector3(0, 0, -4), Vector3(-30, 0, 4));
    ASSERT_NE(r.ai, nullptr);
    const float start = static_cast<float>(engine::Time::GameTime());
    // Far enough in the past for the first change to pass the one-second check.
    float lastChange = -10;
    bool lastBrake = r.car->aiBrake;
    int changes = 0;
    for (int i = 0; i < CarWorld::StepsIn(6); ++i) {
        const float t = static_cast<float>(engine::Time::GameTime()) - start;
        // Even slots of 0.3 s put the target ahead. Looks at 0, 1 and 2 s would fall in slots 0, 3
        // and 6, which are ahead, behind and ahead, so a driver looking once a second still sees
        // it move.
        const bool ahead = static_cast<int>(t / 0.3f) % 2 == 0;
        const Vector3 p = r.car->Position();
        // The offset is taken from the car's present x, so ahead and behind stay true while the
        // car drives. The fixed z keeps the target out of the car's lane.
        r.player->transform().SetPosition(Vector3(p.x + (ahead ? 30.0f : -30.0f), p.y, -4));
        r.w.Steps();
        if (r.car->aiBrake != lastBrake) {
            // Both times are read before their step, so the difference is the true interval; 0.999
            // leaves room for float rounding.
            EXPECT_GT(t - lastChange, 0.999f) << "a second change of mind at " << t;
            lastChange = t;
            lastBrake = r.car->aiBrake;
            ++changes;
        }
    }
    // Without this a driver that never changes its mind would pass the interval check.
    EXPECT_GE(changes, 2) << "it does change its mind as the target moves";
}

TEST(AiCarBahaviourTest, ALaneChangeSwingsCounterSwingsAndEndsInTheTargetsLane) {
    struct Case {
        const char* what;
        // The two counter values are fractions: of the swing's time and of its angle. The defaults
        // give 0.3 s of counter-swing up to 15 degrees.
        float seconds, angle, counterTime, counterAngle;
        float carZ;  // the target drives at z 0
    };
    const Case cases[] = {
        {"the defaults, to the right", 1.0f, 30.0f, 0.3f, 0.5f, 6.0f},
        {"the defaults, to the left", 1.0f, 30.0f, 0.3f, 0.5f, -6.0f},
        {"a slower, smaller swing", 2.0f, 20.0f, 0.5f, 0.25f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AiRig r(Kind::LaneSwitcherChaseCar, Vector3(40, 0, 0), Vector3(0, 0, c.carZ));
        ASSERT_NE(r.ai, nullptr);
        r.ai->TimeToSwitchTheLane = c.seconds;
        r.ai->MaxDriftAngle = c.angle;
        r.ai->DriftOverCorrectionTimeFactor01 = c.counterTime;
        r.ai->DriftOverCorrectionAngleFactor01 = c.counterAngle;
        // The change has up to 50 ticks, one second, to begin.
        for (int i = 0; i < 50 && !r.ai->isSwitchingLane; ++i) r.w.Steps();
        ASSERT_TRUE(r.ai->isSwitchingLane) << "behind the target and in another lane, it changes lanes";
        EXPECT_EQ(r.ai->isSwitchingToLeft, c.carZ < 0) << "left is towards greater z";
        const double began = engine::Time::GameTime();
        // 99 lies far from the target's lane, so the lane check fails if no tick ever falls in the
        // window at the swing's end.
        float swing = 0, counter = 0, laneZAtSwingEnd = 99;
        // The longest case takes 3 s; the 5 s limit only keeps a change that never ends from
        // hanging the test.
        while (r.ai->isSwitchingLane && engine::Time::GameTime() - began < 5) {
            // The target keeps ahead, at its lane.
            const Vector3 p = r.car->Position();
            r.player->transform().SetPosition(Vector3(p.x + 40, r.player->Position().y, 0));
            r.w.Steps();
            // Mirrored for a change to the left, so the main swing is positive and the
            // counter-swing negative in both directions.
            const float yaw = DriftYaw(*r.car) * (r.ai->isSwitchingToLeft ? -1.0f : 1.0f);
            swing = std::max(swing, yaw);
            counter = std::max(counter, -yaw);
            // The window is 0.022 s wide, just over one tick, so a timer moving 0.02 s per tick
            // cannot step across it.
            if (r.ai->switchTimer <= c.seconds + 0.011f && r.ai->switchTimer >= c.seconds - 0.011f)
                laneZAtSwingEnd = r.car->originalPostion.z;
        }
        const double lasted = engine::Time::GameTime() - began;
        // Swing plus counter-swing: 1 x 1.3 = 1.3 s for the defaults and 2 x 1.5 = 3 s for the
        // slower case, give or take a tick and a half.
        EXPECT_NEAR(lasted, c.seconds * (1 + c.counterTime), 0.03);
        EXPECT_NEAR(swing, c.angle, 0.5f);
        EXPECT_LE(counter, c.angle * c.counterAngle + 0.01f);
        // Ticks can miss the exact peak, so nine tenths of it is enough: 13.5 of 15 degrees, or
        // 4.5 of 5.
        EXPECT_GT(counter, c.angle * c.counterAngle * 0.9f);
        EXPECT_NEAR(laneZAtSwingEnd, 0.0f, 0.5f) << "the lane has moved to the target's by the swing's end";
        EXPECT_NEAR(DriftYaw(*r.car), 0.0f, 0.01f) << "the body is straight again";
        EXPECT_EQ(r.ai->LaneChanges(), 1);
    }
}

TEST(AiCarBahaviourTest, ACarOnASideRoadTurnsInByDistanceBrakesWhenFastAndLandsOnTheLane) {
    // The target drives along +x at z 0; the side road comes in at 30 degrees
    // from z > 0 (yaw 120: heading to lower z).
    struct Case {
        const char* what;
        float z;        // the car's distance from the lane
        float yawOff;   // its heading off the road, degrees
        float speed;    // m/s along its heading
        // The smaller of yawOff and 3 degrees per metre of z: 25 m allows 75, so 30 stays, while 5
        // m allows only 15. Past the lane it is 0.
        float wantOff;  // its heading off the road after the step
        bool brake;
        bool stillOnSideRoad;
    };
    const Case cases[] = {
        {"far out: no turn, gas", 25, 30, 10, 30, false, true},
        {"5 m out: turned to 5 x 3 degrees", 5, 30, 10, 15, false, true},
        {"fast, nearer than 20 m: brakes", 15, 30, 60, 30, true, true},
        {"fast, farther than 20 m: gas", 25, 30, 60, 30, false, true},
        {"past the lane: on it, along the road", -1, 30, 10, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The car starts at z 8, off the lane, so that the rig's own step finds it on the side
        // road.
        AiRig r(Kind::ChaseCar, Vector3(-20, 0, 0), Vector3(0, 0, 8), c.yawOff);
        ASSERT_NE(r.ai, nullptr);
        ASSERT_TRUE(r.ai->HasCheckedSideRoad());
        ASSERT_TRUE(r.ai->isInTheSideRoad) << "its yaw differs from the target's by more than a degree";
        Vector3 p = r.car->Position();
        // The rig's step has already driven the car, so each case sets its pose afresh and keeps
        // only the side road state.
        r.car->transform().SetPositionAndRotation(Vector3(p.x, p.y, c.z), Quaternion::Euler(0, 90 + c.yawOff, 0));
        // Forward is read after the new rotation, so the speed runs along the case's heading.
        r.car->RB->SetVelocity(r.car->Forward() * c.speed);
        // Called directly, with no world step, so physics cannot shift the position or speed that
        // the case has just set.
        r.ai->UpdateSideRoad();
        const Vector3 f = r.car->Forward();
        // The angle has no sign; it measures how far the nose is from +x, the road's direction.
        EXPECT_NEAR(Vector3::Angle(f, Vector3::right()), c.wantOff, 0.05f);
        EXPECT_EQ(r.car->aiBrake, c.brake);
        EXPECT_EQ(r.car->aiGas, !c.brake);
        EXPECT_EQ(r.ai->isInTheSideRoad, c.stillOnSideRoad);
        if (!c.stillOnSideRoad) {
            EXPECT_NEAR(r.car->Position().z, 0.0f, 1e-3f) << "moved onto the lane plane";
            EXPECT_NEAR(r.car->originalPostion.z, 0.0f, 1e-3f);
            EXPECT_NEAR(r.car->currentYRotation, 90.0f, 0.05f) << "its lane runs along the road";
        } else if (c.wantOff != c.yawOff) {
            EXPECT_NEAR(r.car->currentYRotation, 90 + c.wantOff, 0.05f) << "its lane turns with it";
        }
    }
}

TEST(AiCarBahaviourTest, TheSideRoadTestWaitsForTheTargetCar) {
    CarWorld w;
    w.MakeLevel(GameState::Running);
    CarController* car = w.Spawn(Car::Charger, false, Vector3(0, 0, 5));
    ASSERT_NE(car, nullptr);
    car->transform().SetRotation(Quaternion::Euler(0, 120, 0));
    auto* ai = car->gameObject().AddComponent<AiCarBahaviour>();
    // Three steps without a target must leave the question open, not settle it as "no side road".
    w.Steps(3);
    EXPECT_FALSE(ai->HasCheckedSideRoad()) << "no player car yet";
    ASSERT_NE(w.Spawn(Car::Camaro, true, Vector3(-20, 0, 0)), nullptr);
    w.Steps();
    EXPECT_TRUE(ai->HasCheckedSideRoad());
    EXPECT_TRUE(ai->isInTheSideRoad) << "read once the target exists: 120 against its 90";
}

TEST(AiCarBahaviourTest, AComputerCarHoldsStillUntilACarEntersItsTriggerAndARaceOpponentOnlyWakes) {
    {
        SCOPED_TRACE("a trigger of its own");
        AiRig r(Kind::ChaseCar, Vector3(-60, 0, 0), Vector3(0, 0, 4), 0, true);
        ASSERT_NE(r.ai, nullptr);
        r.w.Steps(20);
        EXPECT_FALSE(r.ai->IsTriggered()) << "its own colliders do not wake it";
        EXPECT_TRUE(r.car->ShouldHoldStill());
        // 3 m behind and 4 m to the side, inside the zone's 15 m and 6 m.
        r.player->transform().SetPosition(r.car->Position() + Vector3(-3, 0, -4));
        r.w.Steps(3);
        EXPECT_TRUE(r.ai->IsTriggered()) << "the player's car drove into it";
        EXPECT_FALSE(r.car->ShouldHoldStill());
    }
    {
        SCOPED_TRACE("a race opponent");
        AiRig r(Kind::RaceOpponent, Vector3(30, 0, 0), Vector3(0, 0, 4));
        ASSERT_NE(r.ai, nullptr);
        EXPECT_TRUE(r.ai->IsTriggered()) << "no trigger: awake from the start";
        const Vector3 lane = r.car->originalPostion;
        r.w.Seconds(3);
        EXPECT_FALSE(r.car->aiBrake) << "its own driver's gas, never a brake from here";
        // The gas is not demanded while all wheels are off the ground.
        EXPECT_TRUE(r.car->aiGas || !r.car->IsAnyWheelOnGround());
        EXPECT_EQ(r.ai->LaneChanges(), 0);
        EXPECT_FALSE(r.ai->isInTheSideRoad);
        EXPECT_NEAR(DriftYaw(*r.car), 0.0f, 0.01f);
        // The lane was copied before the 3 s drive, so this shows that the opponent did not drift
        // towards the player's z 0.
        EXPECT_NEAR(r.car->originalPostion.z, lane.z, 1e-4f);
    }
}

TEST(AiCarBahaviourTest, ATrainCarIsNeverOnASideRoadAndDrivesOnWithTheGas) {
    // Turned 40 degrees off the player's heading, beside a train's track.
    AiRig r(Kind::Train, Vector3(30, 0, 0), Vector3(0, 0, 5), 40);
    ASSERT_NE(r.ai, nullptr);
    EXPECT_TRUE(r.ai->HasCheckedSideRoad());
    EXPECT_FALSE(r.ai->isInTheSideRoad);
    // The command is given before the step, so the checks after it show that the train's driver
    // does not replace the gas with the brake.
    r.car->SetAiCarCommands(false, true);
    r.w.Steps();
    EXPECT_TRUE(r.car->aiGas);
    EXPECT_FALSE(r.car->aiBrake);
}

}  // namespace
}  // namespace vehicles_test
