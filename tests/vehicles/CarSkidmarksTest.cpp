/*
 * Checks when a car counts as skidding and how many sections of skid mark its tyres then lay. The
 * rule itself is tested by setting pedals, speed and game state and asking the car at once,
 * without a step. The laying is tested by stepping a small rig of level, mark ring and car, which
 * adds up how far the ring's index moves. The rig must therefore be stepped through its own
 * methods, as steps taken directly on its world are not counted. The last test covers the settings
 * that switch marks off altogether.
 */
#include <gtest/gtest.h>

#include "CarTestWorld.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/Skidmarks.h"

namespace vehicles_test {
namespace {

using engine::Vector3;

/// A level with the skid-mark ring and one car that has had its first step.
struct SkidRig {
    CarWorld w;
    Skidmarks* marks = nullptr;
    CarController* car = nullptr;

    // The level, the optional NoSkidmarks object and the ring all exist before the car is spawned
    // and takes its first step, so they are there for the car to find. Any sections from that
    // first step are not included in Laid().
    explicit SkidRig(bool isPlayer = true, GameState state = GameState::Running, bool noSkidmarksObject = false) {
        w.MakeLevel(state);
        if (noSkidmarksObject) engine::GameObject::Create("NoSkidmarks");
        marks = engine::GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
        car = w.Spawn(Car::Camaro, isPlayer);
        w.Steps();
    }
    /// Sections laid so far; counted step by step, as the ring wraps at 32.
    int Laid() const { return laid; }
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const int before = marks->MarkIndex();
            w.Steps();
            // Adding MAX_MARKS before the remainder keeps the difference positive across the wrap:
            // from index 30 to 2 it is (2 - 30 + 32) % 32 = 4. A step that laid a whole ring of 32
            // would read as 0, so the index is compared after every single step.
            laid += (marks->MarkIndex() - before + Skidmarks::MAX_MARKS) % Skidmarks::MAX_MARKS;
        }
    }
    void Seconds(float s) { Steps(CarWorld::StepsIn(s)); }

private:
    int laid = 0;
};

TEST(CarSkidmarksTest, WhatCountsAsSkidding) {
    struct Case {
        const char* name;
        bool isPlayer;
        GameState state;
        Pedals pedals;
        float forwardSpeed;  // along the car's nose; negative rolls backward
        bool skids;
    };
    // The gas skids below 25 m/s and grips above it, hence the pair at 24 and 26. Gas against
    // backward motion and brake against forward motion skid too, while the brake in reverse is
    // simply driving. After the level is over, a rolling car skids with no pedal at all.
    const Case cases[] = {
        {"no pedal", true, GameState::Running, {}, 10, false},
        {"burnout", true, GameState::Running, {.gas = true, .brake = true}, 0, true},
        {"gas spinning up", true, GameState::Running, {.gas = true}, 24, true},
        {"gas at speed", true, GameState::Running, {.gas = true}, 26, false},
        {"gas while rolling back", true, GameState::Running, {.gas = true}, -3, true},
        {"brake while rolling on", true, GameState::Running, {.brake = true}, 3, true},
        {"brake while rolling back", true, GameState::Running, {.brake = true}, -3, false},
        {"the level is over", true, GameState::GameOver, {}, 10, true},
        {"a computer car's burnout", false, GameState::Running, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkidRig r(c.isPlayer, c.state);
        ASSERT_NE(r.car, nullptr);
        r.w.Hold(c.pedals);
        // Computer commands are given to every car. The "no pedal" case thus also shows that a
        // player's car ignores them, and the last case that a computer car does not skid even with
        // both set.
        r.car->SetAiCarCommands(true, true);
        r.car->RB->SetVelocity(r.car->Forward() * c.forwardSpeed);
        EXPECT_EQ(r.car->IsSkidding(), c.skids);
    }
}

TEST(CarSkidmarksTest, NoMarksWhileAZoneCarriesTheCarOrOnAPlatform) {
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "platform" : "carried");
        SkidRig r;
        ASSERT_NE(r.car, nullptr);
        r.w.Hold({.gas = true, .brake = true});
        // The car has to be skidding first, so that the one flag set below is what turns the
        // answer to false.
        ASSERT_TRUE(r.car->IsSkidding());
        if (platform) {
            r.car->isOnPlatform = true;
        } else {
            r.car->areSkidmarksDisabled = true;
        }
        EXPECT_FALSE(r.car->IsSkidding());
    }
}

TEST(CarSkidmarksTest, SpinningUpFromTheStartLaysMarksThatStopOnceTheCarIsFast) {
    SkidRig r(true, GameState::NotStarted);
    ASSERT_NE(r.car, nullptr);
    // Waits for the car to settle and be held, for at most 150 steps, so that the marks counted
    // later come from the start of the run.
    for (int i = 0; i < 150 && !r.car->wheelsHoldPositionSet; ++i) r.Steps();
    EXPECT_EQ(r.Laid(), 0) << "a car held at its start lays nothing";
    r.w.Level()->gameState = GameState::Running;
    r.w.Hold({.gas = true});
    r.Seconds(1.0f);
    const float metres = r.car->Position().x - r.car->checkpointPosition.x;
    EXPECT_GE(r.Laid(), 8) << "four tyres, a section as each starts and then about one per metre";
    // Each tyre lays one section as it starts and then about one per metre; the second extra
    // section is slack. After 6.5 m the limit is 4 * (6 + 2) = 32.
    EXPECT_LE(r.Laid(), 4 * (static_cast<int>(metres) + 2));
    // A tyre that is laying a mark keeps the index of its last section; -1 means that its mark has
    // ended, so the next skid starts a new one.
    for (const auto& wheel : r.car->wheelData) EXPECT_GE(wheel.LastSkidIndex, 0);

    // Fast (above 25 m/s) the tyres grip: nothing more, and every mark is ended.
    for (int i = 0; i < 1500 && r.car->RB->Velocity().Magnitude() < 26; ++i) r.Steps();
    ASSERT_GE(r.car->RB->Velocity().Magnitude(), 26);
    // The count is taken only once the car is past the limit, since sections laid while it was
    // still spinning up are legitimate.
    const int fast = r.Laid();
    r.Seconds(0.5f);
    EXPECT_EQ(r.Laid(), fast);
    for (const auto& wheel : r.car->wheelData) EXPECT_EQ(wheel.LastSkidIndex, -1);
}

TEST(CarSkidmarksTest, ABurnoutStandingStillLaysOneSectionPerTyre) {
    SkidRig r(true, GameState::NotStarted);
    ASSERT_NE(r.car, nullptr);
    for (int i = 0; i < 150 && !r.car->wheelsHoldPositionSet; ++i) r.Steps();
    r.w.Level()->gameState = GameState::Running;
    r.w.Hold({.gas = true, .brake = true});
    r.Seconds(1.0f);
    EXPECT_EQ(r.Laid(), 4) << "a tyre that has not moved a metre adds no second section";
}

TEST(CarSkidmarksTest, MarksAreOffForComputerCarsOnLowQualityAndInMarkedLevels) {
    struct Case {
        const char* name;
        bool isPlayer;
        int quality;
        bool noSkidmarksObject;
    };
    const Case cases[] = {
        {"a computer car", false, 2, false},
        {"the lowest quality", true, 0, false},
        {"a level with NoSkidmarks", true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The quality level is global and outlives the world, so it is saved here and put back for
        // later tests. It is set before the rig is built, and the inner block destroys the rig
        // before the old level returns.
        const int quality = engine::QualitySettings::GetQualityLevel();
        engine::QualitySettings::SetQualityLevel(c.quality);
        {
            SkidRig r(c.isPlayer, GameState::Running, c.noSkidmarksObject);
            ASSERT_NE(r.car, nullptr);
            // Gas and brake are given both as computer commands and as pedals, so each kind of car
            // has the input for a burnout and the absence of marks is due to the case's own
            // setting.
            r.car->SetAiCarCommands(true, true);
            r.w.Hold({.gas = true, .brake = true});
            r.Seconds(0.5f);
            EXPECT_EQ(r.Laid(), 0);
        }
        engine::QualitySettings::SetQualityLevel(quality);
    }
}

}  // namespace
}  // namespace vehicles_test
