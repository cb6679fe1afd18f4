// Flip buttons on the ground and in the air, flips counted by CarFlips, hard
// landings, and the rotation hold when a car leaves a kicker at speed.
#include <algorithm>
#include <functional>
#include <vector>

#include "CarTestWorld.h"
#include "engine/math/Mathf.h"
#include "vehicles/CarFlips.h"

namespace vehicles_test {
namespace {

using engine::Vector3;

/// Runs after the cars' own physics step (it is enabled after them), before the physics.
class AfterCarStep final : public engine::Behaviour {
public:
    std::function<void()> onStep;

protected:
    void FixedUpdate() override {
        // The component exists before AddProbe sets onStep, and calling an empty std::function
        // throws.
        if (onStep) onStep();
    }
};

AfterCarStep& AddProbe(std::function<void()> onStep) {
    // The probe sits on an object of its own, so it leaves the car's components alone. Whatever
    // the callback captures by reference must outlive the steps.
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<AfterCarStep>();
    probe->onStep = std::move(onStep);
    return *probe;
}

// The part of the spin about the car's right axis, whatever its roll or yaw; positive is the
// direction of a forward flip.
float PitchRate(const CarController& car) { return Vector3::Dot(car.RB->AngularVelocity(), car.Right()); }

TEST(CarAirTest, FlipButtonsInTheAirUseAFractionOfTheAirTorque) {
    const struct {
        Pedals pedals;
        // With both buttons held, forward wins, so the third case expects the same sign as the
        // first.
        float sign;
    } cases[] = {
        {{.flipForward = true}, 1}, {{.flipBackward = true}, -1}, {{.flipForward = true, .flipBackward = true}, 1}};
    for (const auto& c : cases) {
        CarWorld w;
        w.MakeLevel(GameState::Running);
        // High enough that no wheel touches the ground during these few steps, so the air torque
        // is the one in use.
        CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 40, 0));
        ASSERT_NE(car, nullptr);
        w.Hold(c.pedals);
        w.Steps(2);
        ASSERT_FALSE(car->IsAnyWheelOnGround());
        const float before = PitchRate(*car);
        w.Steps();
        // One step of 0.45 of the air torque, as an acceleration, less the body's angular drag.
        const float expected = c.sign * 0.45f * car->FlipTorqueOnAir * Step / (1 + car->RB->angularDrag * Step);
        // A step gives (before + torque x Step) / (1 + drag x Step). Taking off the damped earlier
        // spin leaves just this step's torque, which must match within 3 percent.
        EXPECT_NEAR(PitchRate(*car) - before / (1 + car->RB->angularDrag * Step), expected, std::abs(expected) * 0.03f);
    }
}

TEST(CarAirTest, FlipButtonsTurnTheCarOnTheGround) {
    const struct {
        Pedals pedals;
        bool noseDown;
    } cases[] = {{{.flipForward = true}, true}, {{.flipBackward = true}, false}};
    for (const auto& c : cases) {
        CarWorld w;
        w.MakeLevel(GameState::NotStarted);
        CarController* car = w.Spawn(Car::Camaro);
        ASSERT_NE(car, nullptr);
        w.SettleAndStart(*car);
        w.Hold(c.pedals);
        w.Seconds(0.3f);
        EXPECT_TRUE(car->IsAnyWheelOnGround());
        if (c.noseDown) {
            // Forward's y is the sine of the pitch, so 0.03 is a tilt of about 1.7 degrees.
            EXPECT_LT(car->Forward().y, -0.03f);
        } else {
            EXPECT_GT(car->Forward().y, 0.03f);
        }
        // The buttons are released before the wait; while they are held the car would go on being
        // turned.
        w.Hold({});
        w.Seconds(2);
        EXPECT_NEAR(car->Forward().y, 0, 0.01f) << "back on its wheels";
    }
}

TEST(CarAirTest, FlipsInTheAirAreCountedByDirection) {
    const struct {
        Pedals pedals;
        bool backward;
    } cases[] = {{{.flipForward = true}, false}, {{.flipBackward = true}, true}};
    for (const auto& c : cases) {
        CarWorld w;
        w.MakeLevel(GameState::Running);
        CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 80, 0));
        ASSERT_NE(car, nullptr);
        CarFlips* flips = car->GetComponent<CarFlips>();
        ASSERT_NE(flips, nullptr);
        std::vector<int> ranks;
        auto sub = flips->OnFlip.Add([&](bool back, int degree) {
            EXPECT_EQ(back, c.backward);
            ranks.push_back(degree);
        });
        w.Hold(c.pedals);
        // Ends at the first wheel contact, or after 300 steps if the car never comes down.
        for (int i = 0; i < 300 && !car->IsAnyWheelOnGround(); ++i) w.Steps();
        ASSERT_GE(car->NumberOfFlips(), 1);
        // The car's total is compared with the counter of the pressed direction alone, so a flip
        // booked under the other direction breaks the match.
        EXPECT_EQ(c.backward ? flips->NumberOfBackFlips() : flips->NumberOfForwardFlips(), car->NumberOfFlips());
        // The reported degree climbs by one with each flip of the jump: 1, 2, 3.
        for (std::size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], static_cast<int>(i) + 1);
    }
}

TEST(CarAirTest, OnlyThePlayersCarKeepsItsFlipCounter) {
    CarWorld w;
    w.MakeLevel(GameState::Running);
    CarController* player = w.Spawn(Car::Camaro, true);
    CarController* other = w.Spawn(Car::Viper, false, Vector3(-20, 0, 0));
    ASSERT_TRUE(player && other);
    // Two steps pass first, so a counter that is removed only after the spawn is gone by the time
    // of the check.
    w.Steps(2);
    EXPECT_NE(player->GetComponent<CarFlips>(), nullptr);
    EXPECT_EQ(other->GetComponent<CarFlips>(), nullptr);
    EXPECT_EQ(other->NumberOfFlips(), 0);
}

TEST(CarAirTest, AHardLandingRaisesOneEventPerStepWithTheLargestStrength) {
    CarWorld w;
    w.MakeLevel(GameState::Running);
    CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 10, 0));
    ASSERT_NE(car, nullptr);
    std::vector<float> strengths;
    auto sub = car->OnJumpLanded.Add([&](float s) { strengths.push_back(s); });
    // The car starts in the air, so every wheel's compression is taken as 0 before the first step.
    std::vector<float> previous(car->wheelData.size(), 0.0f);
    int hardSteps = 0;
    for (int i = 0; i < CarWorld::StepsIn(2); ++i) {
        const std::size_t raisedBefore = strengths.size();
        w.Steps();
        float fastest = 0;
        for (std::size_t k = 0; k < car->wheelData.size(); ++k) {
            const auto& wheel = car->wheelData[k];
            // Compression gained per second, for touching wheels only: 0.2 within one 0.02 s step
            // is a speed of 10, the limit below.
            if (wheel.IsOnGround) fastest = std::max(fastest, (wheel.Compression - previous[k]) / Step);
            // Stored for wheels in the air too, so the next contact is measured from the step just
            // before it.
            previous[k] = wheel.Compression;
        }
        if (fastest > 10) {
            ++hardSteps;
            ASSERT_EQ(strengths.size(), raisedBefore + 1) << "one event for all wheels at step " << i;
            // A speed of 25 gives strength 0.5, and 50 or more gives 1.
            EXPECT_NEAR(strengths.back(), engine::Mathf::Clamp01(fastest / 50), 1e-4f);
        } else {
            EXPECT_EQ(strengths.size(), raisedBefore) << "no landing at step " << i;
        }
    }
    EXPECT_GE(hardSteps, 1);
    EXPECT_EQ(car->NumberOfLandings(), hardSteps);
    for (float s : strengths) {
        // Follows from the limit: events need a speed above 10, and 10 / 50 is 0.2.
        EXPECT_GT(s, 0.2f);
        EXPECT_LE(s, 1.0f);
    }
}

TEST(CarAirTest, DrivingOnFlatGroundRaisesNoLanding) {
    CarWorld w;
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);
    // Counted after the car has settled, so a landing from the spawn itself does not spoil the
    // result.
    const int settled = car->NumberOfLandings();
    w.Hold({.gas = true});
    w.Seconds(8);
    EXPECT_EQ(car->NumberOfLandings(), settled);
}

// Drives the kicker of the test scene with the gas held; returns the steps
// spent with the ramp exit in progress, checking that the car's spin is
// stopped in each of them after the first.
int DriveOverTheKicker(float capKmh, int& landings) {
    CarWorld w("TestScene");
    EXPECT_TRUE(w.Loaded());
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    EXPECT_NE(car, nullptr);
    // Fatal assertions need a void function, so a failed spawn is reported above and left here;
    // landings keeps the caller's value.
    if (!car) return 0;
    // A cap of 0 means no override, so the car drives at its own top speed.
    if (capKmh > 0) car->TemporaryOverrideMaxSpeed(true, capKmh);
    w.SettleAndStart(*car);
    int exitSteps = 0;
    bool wasExiting = false;
    // The probe runs after the car's step and before physics, so it sees the spin exactly as the
    // car left it for that step.
    AddProbe([&] {
        if (car->isRampExitInProgress) {
            ++exitSteps;
            if (wasExiting) {
                EXPECT_TRUE(car->RB->AngularVelocity().Equals(Vector3::zero()))
                    << "rotation held while the rear wheel is still on the ramp";
            }
        }
        // Updated on every step, so a second ramp exit would again have its first step excused.
        wasExiting = car->isRampExitInProgress;
    });
    const float lip = engine::GameObject::Find("KickerLip")->transform().Position().x;
    w.Hold({.gas = true});
    // Stops 5 m past the lip, or after 500 steps if the car never gets there.
    for (int i = 0; i < 500 && car->Position().x < lip + 5; ++i) w.Steps();
    // Taken beyond the lip, so landings from settling or from driving up the ramp are left out.
    const int before = car->NumberOfLandings();
    for (int i = 0; i < 400 && car->NumberOfLandings() == before; ++i) w.Steps();
    landings = car->NumberOfLandings() - before;
    EXPECT_GT(car->Position().x, lip + 10) << "it flew off the kicker";
    return exitSteps;
}

TEST(CarAirTest, LeavingAKickerAtSpeedHoldsTheCarsRotation) {
    int landings = 0;
    // The returned step count must be at least 1, which shows that the hold took place; the probe
    // checks the spin in the steps after that.
    EXPECT_GE(DriveOverTheKicker(0, landings), 1);
    EXPECT_GE(landings, 1) << "the jump ends in a landing";
}

TEST(CarAirTest, LeavingAKickerSlowlyDoesNotHoldTheRotation) {
    int landings = 0;
    // At 60 km/h, about 16.7 m/s, the car still has to clear the lip by 10 m, but no step may
    // report a ramp exit.
    EXPECT_EQ(DriveOverTheKicker(60, landings), 0);
}

}  // namespace
}  // namespace vehicles_test
