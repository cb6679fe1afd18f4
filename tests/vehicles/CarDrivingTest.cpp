// A car on the flat test track: holding still before the run, the engine's
// top speed, braking, burnout, and a garage car that never drives.
#include <algorithm>
#include <cmath>

#include "CarTestWorld.h"
#include "core/IDailyTasks.h"
#include "core/Theme.h"
#include "level/LevelMetaData.h"

namespace vehicles_test {
namespace {

using engine::Vector3;

// The magnitude has no sign, so a car rolling backward at 10 m/s also reads 10. Tests that need
// the direction look at Velocity().x or IsGoingForward() instead.
float Speed(const CarController& car) { return car.RB->Velocity().Magnitude(); }

// The speed lost over `seconds` to `deceleration`, and at most the body's drag besides.
void ExpectLoss(const CarController& car, float before, float deceleration, float seconds) {
    // The loss must lie between the pure deceleration and that plus drag, with 0.15 m/s of slack
    // at either end. Drag is reckoned at the starting speed, which overstates it as the car slows,
    // so it serves as an upper bound. For 5 m/s² over 1 s from 27.8 m/s, the loss must be at least
    // 4.85 and at most 5.15 + 27.8 * drag.
    const float loss = before - Speed(car);
    EXPECT_GE(loss, deceleration * seconds - 0.15f);
    EXPECT_LE(loss, (deceleration + car.RB->drag * before) * seconds + 0.15f);
}

TEST(CarDrivingTest, SettlesAndIsHeldStillUntilTheRunStarts) {
    CarWorld w;
    ASSERT_TRUE(w.Loaded());
    LevelController& level = w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.Seconds(2);
    ASSERT_TRUE(car->wheelsHoldPositionSet);
    EXPECT_TRUE(car->ShouldHoldStill());
    const Vector3 settled = car->Position();
    EXPECT_FLOAT_EQ(settled.x, 0);
    EXPECT_FLOAT_EQ(settled.z, 0);
    EXPECT_LT(settled.y, 1.0f) << "it settled down onto its springs";
    // The hold shows up as frozen body constraints, so the release below has to put back the saved
    // ones and not merely clear the flag.
    EXPECT_EQ(car->RB->constraints, engine::RigidbodyConstraints::FreezeAll);
    w.Seconds(1);
    EXPECT_TRUE(car->Position().Equals(settled));
    EXPECT_TRUE(car->Velocity().Equals(Vector3::zero())) << "no speed shows before the start";

    // Setting the state by hand starts the run; the car lets go of its hold within the next step,
    // which is why one step is taken before the flags are read.
    level.gameState = GameState::Running;
    w.Hold({.gas = true});
    w.Steps();
    EXPECT_FALSE(car->wheelsHoldPositionSet);
    EXPECT_EQ(car->RB->constraints, car->defaulconstraints);
    w.Seconds(1);
    EXPECT_GT(car->Position().x, 5.0f);
    EXPECT_NEAR(car->Position().y, settled.y, 0.02f) << "level ground, level ride";
}

TEST(CarDrivingTest, ACarMadeDeepInItsSpringsNeverFreezesButKeepsItsSpot) {
    CarWorld w;
    w.MakeLevel(GameState::NotStarted);
    // Made this low, its first grounded sample is far from where it settles.
    CarController* car = w.Spawn(Car::MonsterPickup, true, Vector3(0, -0.6f, 0));
    ASSERT_NE(car, nullptr);
    w.Steps();
    // The sideways push would carry a loose car about 12 m in four seconds. An x still at 0
    // therefore shows that something other than the freeze keeps the car in place.
    car->RB->SetVelocity(Vector3(3, 0, 0));
    w.Seconds(4);
    EXPECT_FALSE(car->wheelsHoldPositionSet);
    // The flag shows that the car did take compression samples, so the missing freeze is not just
    // a car that was never examined.
    EXPECT_TRUE(car->hasPrevCompressions);
    EXPECT_FLOAT_EQ(car->Position().x, 0) << "held at its spot along the level";
    EXPECT_GT(car->Position().y, 1.0f) << "free to settle in height";
}

// No MakeLevel call comes before Spawn, and that alone makes this a garage car. The gas is held
// throughout to show that it has no effect, and the car still freezes onto its springs as a level
// car does.
TEST(CarDrivingTest, WithoutALevelTheCarIsAGarageCarThatOnlyHoldsStill) {
    CarWorld w;
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.Hold({.gas = true});
    w.Seconds(3);
    EXPECT_TRUE(car->isGarageCar);
    EXPECT_TRUE(car->wheelsHoldPositionSet);
    EXPECT_FLOAT_EQ(car->Position().x, 0);
    EXPECT_FLOAT_EQ(car->MaxSpeedKMH, 230) << "a garage car keeps its template's top speed";
}

class CarTopSpeedTest : public ::testing::TestWithParam<Car> {};

TEST_P(CarTopSpeedTest, GasReachesTheLevelsTopSpeedAndNoMore) {
    CarWorld w;
    LevelController& level = w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(GetParam());
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);
    // The boost is a percentage on top of the level's speed: a boost of 10 would make the cap 1.1
    // times MaxSpeed().
    const float cap = level.MaxSpeed() * (1 + car->speedBoostMaxPercentage / 100);
    EXPECT_FLOAT_EQ(car->MaxSpeedKMH, cap);
    // The engine stops pushing at the cap; one step's push is the most it can overshoot.
    const float oneStepKmh = car->EngineForce * Step * Step * Kmh;
    w.Hold({.gas = true});
    float fastest = 0;
    // The fastest speed is sampled after every step, because an overshoot could be gone again by
    // the end. The speed after the loop is checked separately, to show that the car stays within 1
    // km/h of the cap and did not just touch it.
    for (int i = 0; i < CarWorld::StepsIn(16); ++i) {
        w.Steps();
        fastest = std::max(fastest, car->SpeedKMH());
    }
    EXPECT_LE(fastest, cap + oneStepKmh);
    EXPECT_GT(car->SpeedKMH(), cap - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarTopSpeedTest, ::testing::Values(Car::Camaro, Car::Delorean, Car::Bugatti),
                         [](const auto& info) { return CarName(info.param); });

// Drives up to about `kmh` with the gas, then lets go of every pedal.
void DriveTo(CarWorld& w, CarController& car, float kmh) {
    w.Hold({.gas = true});
    // The limit of 1000 steps keeps a car that never reaches kmh from hanging the test. The pedals
    // are all released on return, so a caller has to press its own before the next step.
    for (int i = 0; i < 1000 && car.SpeedKMH() < kmh; ++i) w.Steps();
    w.Hold({});
}

TEST(CarDrivingTest, BrakingAtSpeedStopsByFiftyMetresPerSecondEachSecond) {
    CarWorld w;
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);
    DriveTo(w, *car, 150);
    const float before = Speed(*car);
    w.Hold({.brake = true});
    // From 150 km/h, about 41.7 m/s, a brake of 50 m/s² needs some 0.8 s to stop the car. The
    // window must end before that, since Speed() would grow again once the car reverses and the
    // loss would no longer fit the formula.
    w.Steps(10);
    ExpectLoss(*car, before, 50, 10 * Step);
    // With the brake still held the car passes through standstill and begins to reverse; the loop
    // ends at that turn, or after 100 steps.
    for (int i = 0; i < 100 && car->IsGoingForward(); ++i) w.Steps();
    EXPECT_FALSE(car->IsGoingForward()) << "held on, the brake reverses";
    w.Seconds(1);
    EXPECT_LT(car->RB->Velocity().x, -1.0f);
    EXPECT_TRUE(car->IsAnyWheelOnGround());
}

TEST(CarDrivingTest, GasAgainstBackwardMotionAlsoStopsHard) {
    CarWorld w;
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);
    w.Hold({.brake = true});
    // From standstill the brake pedal drives the car backward. The loop waits for 10 m/s of
    // reverse, and the assert after it stops the test if 500 steps were not enough.
    for (int i = 0; i < 500 && car->RB->Velocity().x > -10; ++i) w.Steps();
    ASSERT_LT(car->RB->Velocity().x, -10) << "reversing";
    const float before = Speed(*car);
    w.Hold({.gas = true});
    // From 10 m/s a stop at 50 m/s² takes only 0.2 s, so the window is half as many steps as in
    // the forward braking test.
    w.Steps(5);
    ExpectLoss(*car, before, 50, 5 * Step);
}

TEST(CarDrivingTest, GasAndBrakeTogetherBurnOut) {
    CarWorld w;
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);

    // Standing: no push, and the body swings to its largest angle a quarter swing in.
    w.Hold({.gas = true, .brake = true});
    EXPECT_TRUE(car->IsDoingBurnout());
    float widest = 0;
    // BurnoutFrequency is used as a length of time in seconds, one full swing, so a quarter of it
    // reaches the first peak. The largest angle is kept because the last step need not fall
    // exactly on that peak.
    for (int i = 0; i < CarWorld::StepsIn(car->BurnoutFrequency / 4); ++i) {
        w.Steps();
        widest = std::max(widest, car->currentBurnoutAngle);
    }
    EXPECT_TRUE(car->isChangingBurnoutAngle);
    EXPECT_TRUE(car->bodyStolen);
    EXPECT_NEAR(widest, car->BurnoutMaxAngle, 0.05f);
    EXPECT_LT(Speed(*car), 0.1f);
    // While it swings, the visual body hangs under the drift centre point; bodyStolen goes with
    // that change of parent. After the swing it must be back under the wobbly frame, as checked
    // below.
    EXPECT_TRUE(car->VisualBody->Parent() == car->DriftCenterPoint.Get());

    // Let go of the brake: the swing winds down and gives the body back.
    w.Hold({.gas = true});
    w.Seconds(car->BurnoutFrequency);
    EXPECT_FALSE(car->isChangingBurnoutAngle);
    EXPECT_FALSE(car->bodyStolen);
    EXPECT_TRUE(car->VisualBody->Parent() == &car->wobblyFrame->transform());

    // At speed the pair only slows the car, by 5 m/s each second.
    DriveTo(w, *car, 100);
    const float before = Speed(*car);
    w.Hold({.gas = true, .brake = true});
    w.Seconds(1);
    // 100 km/h is about 27.8 m/s, so after a second at 5 m/s² the car is still well above
    // standstill and no swing can have begun.
    ExpectLoss(*car, before, 5, 1);
    EXPECT_FALSE(car->isChangingBurnoutAngle) << "a swing only starts standing";
}

TEST(CarDrivingTest, AtTheEndOfTheLevelThePedalsAreDeadAndTheCarStops) {
    CarWorld w;
    LevelController& level = w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);
    DriveTo(w, *car, 120);
    // The pedals are pressed before the level ends and stay pressed. The getters below must
    // therefore turn false because of the game state, not for want of input.
    w.Hold({.gas = true, .flipForward = true});
    level.gameState = GameState::GameOver;
    EXPECT_FALSE(car->IsGasDown());
    EXPECT_FALSE(car->IsFlipForwardDown());
    const float before = Speed(*car);
    w.Steps(10);
    ExpectLoss(*car, before, 50, 10 * Step);
    w.Seconds(1);
    EXPECT_LT(car->RB->Velocity().Magnitude(), 0.01f);
    // The forward flip is still held here, so a car that is still level shows that the pedal no
    // longer turns it.
    EXPECT_GT(car->Up().y, 0.99f) << "no flip torque once the level is over";
}

// Records what the cars report to the daily tasks.
struct RecordedTasks : IDailyTasks {
    // The object registers itself as the global instance for as long as it lives, so two must not
    // overlap. In the test below it is declared after the world and so destroyed before it,
    // leaving the instance null while the world is torn down.
    RecordedTasks() { Instance = this; }
    ~RecordedTasks() { Instance = nullptr; }
    // Every type other than DistanceDriven is added to airSeconds, so this recorder suits only a
    // test in which cars report distance and air time. The last argument is ignored.
    void CompleteDailyTask(DailyTaskType type, int amount, int) override {
        (type == DailyTaskType::DistanceDriven ? metres : airSeconds) += amount;
    }
    void SaveProgress() override {}
    int metres = 0;
    int airSeconds = 0;
};

TEST(CarDrivingTest, OnlyThePlayersCarCountsTowardsTheDailyTasks) {
    struct Case {
        bool isPlayer;
        bool counts;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.isPlayer ? "the player's car" : "a computer car");
        CarWorld w;
        w.MakeLevel(GameState::NotStarted);
        CarController* car = w.Spawn(Car::Camaro, c.isPlayer);
        ASSERT_NE(car, nullptr);
        w.SettleAndStart(*car);
        RecordedTasks tasks;
        // Both the computer's gas and the player's pedal are pressed, so either kind of car has
        // gas from its own source, and the two cases differ in the counting.
        car->aiGas = true;
        w.Hold({.gas = true});
        DriveTo(w, *car, 120);
        // The metres of a drive up to speed, then six seconds in the air.
        EXPECT_EQ(tasks.metres >= 20, c.counts) << tasks.metres;
        // Speed and gravity are taken away and the car is lifted 20 m, so it hangs clear of the
        // ground for the whole wait instead of landing early.
        car->RB->SetVelocity(Vector3(0, 0, 0));
        car->RB->useGravity = false;
        car->RB->SetPosition(car->Position() + Vector3(0, 20, 0));
        w.Seconds(6);
        // Six seconds aloft must give at least 5, which leaves room for a second not yet
        // completed. For the computer car the check is that the count stays below 5.
        EXPECT_EQ(tasks.airSeconds >= 5, c.counts) << tasks.airSeconds;
    }
}

TEST(CarDrivingTest, OnTheOceanThemeACarKeepsFloatingAtItsSpotUntilTheStart) {
    const struct {
        Theme theme;
        bool freezes;
    } cases[] = {{Theme::Ocean, false}, {Theme::Arizona, true}};
    for (const auto& c : cases) {
        CarWorld w;
        engine::GameObject::Create("Level")->AddComponent<LevelMetaData>()->Theme = c.theme;
        w.MakeLevel(GameState::NotStarted);
        CarController* car = w.Spawn(Car::Camaro);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->IsOceanLevel(), c.theme == Theme::Ocean);
        w.Seconds(3);
        // On the ocean the car never sets its hold flag, yet its x stays 0, so it is kept in place
        // along the level without being frozen. The Arizona case is the control that does freeze.
        EXPECT_EQ(car->wheelsHoldPositionSet, c.freezes) << static_cast<int>(c.theme);
        EXPECT_FLOAT_EQ(car->Position().x, 0) << "kept at its spot";
        w.Level()->gameState = GameState::Running;
        EXPECT_FALSE(car->IsOceanLevel()) << "only before the start";
    }
}

}  // namespace
}  // namespace vehicles_test
