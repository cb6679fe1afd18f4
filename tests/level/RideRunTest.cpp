// The rides in the campaign levels that hold them, each watched acting on the
// player's car while the level's own good run drives through it headless; the
// run still wins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/LevelDataBaker.h"
#include "engine/data/Resources.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/CarAutoRotatorZone.h"
#include "level_objects/MagneticLift.h"
#include "level_objects/Seesaw.h"
#include "level_objects/SwingForce.h"
#include "level_objects/ThrowingPlatform.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"
#include "vehicles/CarController.h"

namespace leveltest {
namespace {

/// The global order number of the level with that index.
int GonOf(int index) {
    engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Index == index) return static_cast<int>(i);
    return -1;
}

/// Plays the level of `index` with its checker script, calling `watch` with the world and the
/// player's car after each frame of the run.
template <typename Watch>
LevelCheckReport::Level Play(int index, Watch watch) {
    std::string error;
    const auto book = ScriptBook::Load(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/scripts.json", error);
    EXPECT_TRUE(book) << error;
    const std::string* script = book ? book->Text(index) : nullptr;
    EXPECT_NE(script, nullptr) << "level " << index;
    engine::test::TempDataFolder data;
    LevelDrive::Options o;
    o.resourceDir = SIDESTUNT_RESOURCE_DIR;
    o.dataDir = (data.Path() / "run").string();
    o.maxSeconds = 60;
    o.onFrame = [&](engine::World& world) {
        LevelController* level = LevelController::Instance;
        CarController* car = level ? level->PlayerCar.Get() : nullptr;
        if (car && level->gameState == GameState::Running) watch(world, *car);
    };
    return LevelDrive::Run(GonOf(index), script, o);
}

TEST(RideRun, TheTurnerTurnsTheCarInTheAirOffTheJumpToItsAngle) {
    bool lifted = false;
    bool rotating = false;
    float angleAtEnd = 0;
    const auto run = Play(30, [&](engine::World& world, CarController&) {
        CarAutoRotatorZone* zone = world.FindObjectOfType<CarAutoRotatorZone>();
        if (!zone) return;
        lifted = lifted || zone->hasLifted;
        if (rotating && !zone->isRotatingCar) angleAtEnd = zone->CurrentAngle();
        rotating = zone->isRotatingCar;
        if (zone->isRotatingCar && zone->hasLifted) angleAtEnd = zone->CurrentAngle();
    });
    EXPECT_EQ(run.result, "Victory") << run.failure;
    EXPECT_TRUE(lifted) << "the car was turned in the air";
    std::printf("the car's angle against the path when the turn ended: %.2f\n", angleAtEnd);
    EXPECT_NEAR(angleAtEnd, -8.0f, 1.5f);
}

TEST(RideRun, TheMagnetOverThePitHoldsTheFlyingCarUpAgainstItsWeight) {
    // The flight under the magnet: its first and last moments and vertical speeds.
    double from = -1, to = -1;
    float vyFrom = 0, vyTo = 0;
    const auto run = Play(36, [&](engine::World& world, CarController& car) {
        MagneticLift* magnet = world.FindObjectOfType<MagneticLift>();
        if (!magnet || !magnet->isIn || car.IsAnyWheelOnGround() || car.IsTouchingSomething()) return;
        const double now = engine::Time::GameTime();
        if (from < 0) {
            from = now;
            vyFrom = car.Velocity().y;
        }
        to = now;
        vyTo = car.Velocity().y;
    });
    EXPECT_EQ(run.result, "Victory") << run.failure;
    ASSERT_GT(to - from, 0.2) << "the flying car was under the magnet";
    const double fall = (vyTo - vyFrom) / (to - from);
    std::printf("vertical acceleration in the air under the magnet: %.2f m/s2 over %.2f s\n", fall, to - from);
    EXPECT_GT(fall, -8.0) << "falling slower than gravity alone would pull it";
}

TEST(RideRun, TheSeesawTipsUnderTheCarAndLevelsOutBehindIt) {
    float steepest = 0;
    bool levelAgain = false;
    const auto run = Play(38, [&](engine::World& world, CarController&) {
        Seesaw* seesaw = world.FindObjectOfType<Seesaw>();
        if (!seesaw) return;
        if (seesaw->isPlayerInside) steepest = std::max(steepest, std::abs(seesaw->currentAngle));
        if (steepest > 0 && !seesaw->isPlayerInside && seesaw->isInEquilibrium) levelAgain = true;
    });
    EXPECT_EQ(run.result, "Victory") << run.failure;
    std::printf("the seesaw's steepest tilt under the car: %.2f degrees\n", steepest);
    EXPECT_GT(steepest, 0.5f);
    EXPECT_LE(steepest, 4.0f) << "within its limit";
    EXPECT_TRUE(levelAgain);
}

TEST(RideRun, TheSwingShovesTheCarUnderItOnTowardsTheGoal) {
    bool inside = false;
    float biggestGain = 0;
    float lastSpeed = 0;
    const auto run = Play(38, [&](engine::World& world, CarController& car) {
        SwingForce* swing = world.FindObjectOfType<SwingForce>();
        const float speed = car.Velocity().x;
        if (swing && swing->carInside.Get()) {
            inside = true;
            biggestGain = std::max(biggestGain, speed - lastSpeed);
        }
        lastSpeed = speed;
    });
    EXPECT_EQ(run.result, "Victory") << run.failure;
    EXPECT_TRUE(inside);
    std::printf("the largest gain of speed in a frame under the swing: %.2f m/s\n", biggestGain);
    EXPECT_GT(biggestGain, 2.0f) << "a shove, far more than the engine gives in a frame";
}

TEST(RideRun, TheCatapultCountsDownTheStoppedCarLiftsItAndThrowsItOn) {
    bool counted = false, launched = false;
    float fastestAfter = 0, highest = 0;
    const auto run = Play(25, [&](engine::World& world, CarController& car) {
        ThrowingPlatform* catapult = world.FindObjectOfType<ThrowingPlatform>();
        if (!catapult) return;
        if (std::getenv("RIDE_TRACE"))
            std::printf("t %.2f status %d speed %.2f x %.2f y %.2f\n", engine::Time::GameTime(),
                        static_cast<int>(catapult->status), car.Velocity().Magnitude(), car.Position().x,
                        car.Position().y);
        counted = counted || catapult->status == ThrowingPlatform::Status::Countdown;
        launched = launched || catapult->status == ThrowingPlatform::Status::Launched;
        if (launched && catapult->status != ThrowingPlatform::Status::Launched) {
            fastestAfter = std::max(fastestAfter, car.Velocity().x);
            highest = std::max(highest, car.Position().y);
        }
    });
    EXPECT_EQ(run.result, "Victory") << run.failure;
    EXPECT_TRUE(counted);
    EXPECT_TRUE(launched);
    std::printf("after the throw: %.1f m/s forward, %.1f m high\n", fastestAfter, highest);
    EXPECT_GT(highest, 5.0f) << "thrown up";
}

}  // namespace
}  // namespace leveltest
