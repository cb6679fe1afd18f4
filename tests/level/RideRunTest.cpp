// The rides in the campaign levels that hold them, each watched acting on the
// player's car while the level's own good run drives through it headless; the
// run still wins. Also the wired set pieces the car's arrival sets moving.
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
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/CarAutoRotatorZone.h"
#include "level_objects/ChangeAnimation.h"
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
    // GetLevelDataFromJson takes no path, so the resource root is set before the table is read.
    engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    // The order number is the row's place in the table, not its Index field. Of two rows with the
    // same Index the first would win, and -1 means that no row has it.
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
    // These are EXPECT checks because the function returns a report, and GoogleTest's ASSERT
    // macros work only in functions that return void. A missing book therefore gives a null script
    // here, not a dereference of an empty result.
    EXPECT_TRUE(book) << error;
    const std::string* script = book ? book->Text(index) : nullptr;
    EXPECT_NE(script, nullptr) << "level " << index;
    // Each call makes its own data folder, and it stays in scope until the run has returned, so no
    // run starts from the files of another.
    engine::test::TempDataFolder data;
    LevelDrive::Options o;
    o.resourceDir = SIDESTUNT_RESOURCE_DIR;
    o.dataDir = (data.Path() / "run").string();
    o.maxSeconds = 60;
    o.onFrame = [&](engine::World& world) {
        LevelController* level = LevelController::Instance;
        CarController* car = level ? level->PlayerCar.Get() : nullptr;
        // Frames without a player's car, and frames in which the level is not Running, are left
        // out. The watchers can thus use the car without a null check, and what they measure
        // excludes the wait before the start and the time after the finish.
        if (car && level->gameState == GameState::Running) watch(world, *car);
    };
    return LevelDrive::Run(GonOf(index), script, o);
}

// The zone is read on each running frame. The lift is latched once seen, while the angle is
// overwritten until the turn is over. A run in which the car never turned leaves the angle at 0,
// which is outside the accepted range of -9.5 to -6.5, so the last check fails as well.
TEST(RideRun, TheTurnerTurnsTheCarInTheAirOffTheJumpToItsAngle) {
    // Each level that holds the ride.
    for (const int index : {30, 23}) {
        SCOPED_TRACE(index);
        bool lifted = false;
        bool rotating = false;
        float angleAtEnd = 0;
        const auto run = Play(index, [&](engine::World& world, CarController&) {
            CarAutoRotatorZone* zone = world.FindObjectOfType<CarAutoRotatorZone>();
            if (!zone) return;
            lifted = lifted || zone->hasLifted;
            // At this point rotating still holds the previous frame's value, so the condition is
            // true only on the frame in which the turn has just ended. Updating rotating first
            // would make it impossible to meet.
            if (rotating && !zone->isRotatingCar) angleAtEnd = zone->CurrentAngle();
            rotating = zone->isRotatingCar;
            // Keeps the latest angle in the air as well, so there is a value to judge even if the
            // run stops before a frame with the turn switched off is seen.
            if (zone->isRotatingCar && zone->hasLifted) angleAtEnd = zone->CurrentAngle();
        });
        EXPECT_EQ(run.result, "Victory") << run.failure;
        EXPECT_TRUE(lifted) << "the car was turned in the air";
        std::printf("the car's angle against the path when the turn ended: %.2f\n", angleAtEnd);
        EXPECT_NEAR(angleAtEnd, -8.0f, 1.5f);
    }
}

// The magnet's pull is not read directly. It is worked out from the car's vertical speed at the
// first and the last moment of free flight under the magnet, as the average acceleration between
// them.
TEST(RideRun, TheMagnetOverThePitHoldsTheFlyingCarUpAgainstItsWeight) {
    // Each level that holds the ride.
    for (const int index : {36, 16}) {
        SCOPED_TRACE(index);
        // The flight under the magnet: its first and last moments and vertical speeds.
        double from = -1, to = -1;
        float vyFrom = 0, vyTo = 0;
        const auto run = Play(index, [&](engine::World& world, CarController& car) {
            MagneticLift* magnet = world.FindObjectOfType<MagneticLift>();
            // Only frames with the car inside the magnet's zone, off its wheels and touching
            // nothing are taken as ends of the measurement, since a push from the ground or a wall
            // would alter the vertical speed too.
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
        // This has to be an ASSERT, because the next line divides by the same difference. With no
        // flight seen both times are still -1, the difference is 0 and the test stops here.
        ASSERT_GT(to - from, 0.2) << "the flying car was under the magnet";
        // For example, a vertical speed going from 2 to -1 m/s in 0.5 s gives -6 m/s2 and passes
        // the check below, while 2 to -2.5 m/s in the same time gives -9 and fails it.
        const double fall = (vyTo - vyFrom) / (to - from);
        std::printf("vertical acceleration in the air under the magnet: %.2f m/s2 over %.2f s\n", fall, to - from);
        EXPECT_GT(fall, -8.0) << "falling slower than gravity alone would pull it";
    }
}

TEST(RideRun, TheSeesawTipsUnderTheCarAndLevelsOutBehindIt) {
    // Each level that holds the ride.
    for (const int index : {38, 10}) {
        SCOPED_TRACE(index);
        float steepest = 0;
        bool levelAgain = false;
        const auto run = Play(index, [&](engine::World& world, CarController&) {
            Seesaw* seesaw = world.FindObjectOfType<Seesaw>();
            if (!seesaw) return;
            // The tilt is recorded only while the player is on the seesaw, and by its size, so it
            // does not matter which end goes down.
            if (seesaw->isPlayerInside) steepest = std::max(steepest, std::abs(seesaw->currentAngle));
            // A seesaw at rest before the car arrives must not count as having levelled out again,
            // so a tilt under the car has to have been recorded first.
            if (steepest > 0 && !seesaw->isPlayerInside && seesaw->isInEquilibrium) levelAgain = true;
        });
        EXPECT_EQ(run.result, "Victory") << run.failure;
        std::printf("the seesaw's steepest tilt under the car: %.2f degrees\n", steepest);
        EXPECT_GT(steepest, 0.5f);
        EXPECT_LE(steepest, 4.0f) << "within its limit";
        EXPECT_TRUE(levelAgain);
    }
}

// The shove is looked for as a jump in forward speed from one frame to the next while the car is
// inside the swing's zone. Forward is +x here.
TEST(RideRun, TheSwingShovesTheCarUnderItOnTowardsTheGoal) {
    // Each level that holds the ride.
    for (const int index : {38, 13}) {
        SCOPED_TRACE(index);
        bool inside = false;
        float biggestGain = 0;
        float lastSpeed = 0;
        const auto run = Play(index, [&](engine::World& world, CarController& car) {
            SwingForce* swing = world.FindObjectOfType<SwingForce>();
            const float speed = car.Velocity().x;
            if (swing && swing->carInside.Get()) {
                inside = true;
                // A speed of 12 m/s on one frame and 14.5 on the next counts as a gain of 2.5,
                // enough for the limit of 2. Losses are ignored, because the maximum starts at 0.
                biggestGain = std::max(biggestGain, speed - lastSpeed);
            }
            // Updated on every watched frame, inside the zone or not, so that the first frame
            // inside is compared with the one just before it and not with an old speed.
            lastSpeed = speed;
        });
        EXPECT_EQ(run.result, "Victory") << run.failure;
        EXPECT_TRUE(inside);
        std::printf("the largest gain of speed in a frame under the swing: %.2f m/s\n", biggestGain);
        EXPECT_GT(biggestGain, 2.0f) << "a shove, far more than the engine gives in a frame";
    }
}

TEST(RideRun, TheCatapultCountsDownTheStoppedCarLiftsItAndThrowsItOn) {
    // Each level that holds the ride.
    for (const int index : {25, 10}) {
        SCOPED_TRACE(index);
        bool counted = false, launched = false;
        float fastestAfter = 0, highest = 0;
        const auto run = Play(index, [&](engine::World& world, CarController& car) {
            ThrowingPlatform* catapult = world.FindObjectOfType<ThrowingPlatform>();
            if (!catapult) return;
            // Setting RIDE_TRACE in the environment, to whatever value, prints the catapult's
            // status and the car's motion frame by frame; it changes none of the checks.
            if (std::getenv("RIDE_TRACE"))
                std::printf("t %.2f status %d speed %.2f x %.2f y %.2f\n", engine::Time::GameTime(),
                            static_cast<int>(catapult->status), car.Velocity().Magnitude(), car.Position().x,
                            car.Position().y);
            counted = counted || catapult->status == ThrowingPlatform::Status::Countdown;
            launched = launched || catapult->status == ThrowingPlatform::Status::Launched;
            // The throw is measured from the first frame after the status has left Launched. Both
            // the latch and the present status are needed: without the latch, the frames before
            // the countdown would count too.
            if (launched && catapult->status != ThrowingPlatform::Status::Launched) {
                fastestAfter = std::max(fastestAfter, car.Velocity().x);
                highest = std::max(highest, car.Position().y);
            }
        });
        EXPECT_EQ(run.result, "Victory") << run.failure;
        EXPECT_TRUE(counted);
        EXPECT_TRUE(launched);
        // The forward speed is printed for information only; the height is what decides the test.
        std::printf("after the throw: %.1f m/s forward, %.1f m high\n", fastestAfter, highest);
        EXPECT_GT(highest, 5.0f) << "thrown up";
    }
}

TEST(WiredSetPieceRun, TheBoomGateRisesAsTheCarComesAndItsSignSpinsOnceItHasPassed) {
    // Level 10: the gate's trigger plays its rise, the rise's last frame lights the lamp through the
    // animation-event relay, and the sign beyond starts spinning as the car passes it.
    float highestBoom = 0, boomWhenPassing = -1;
    bool lampBeforeTop = false, lampLit = false, signChanged = false;
    float signTurn = 0;
    const auto run = Play(10, [&](engine::World&, CarController& car) {
        const engine::GameObject* pivot = engine::GameObject::Find("BoomPivot");
        const engine::GameObject* lamp = engine::GameObject::Find("GateLamp");
        const engine::GameObject* sign = engine::GameObject::Find("GateSign");
        const engine::GameObject* board = engine::GameObject::Find("SignBoard");
        // The lamp is missing from this guard on purpose: until it is shown it cannot be found,
        // and that has to be read as not lit, not as a reason to skip the frame.
        if (!pivot || !sign || !board) return;
        float boom = pivot->transform().LocalEulerAngles().z;
        // Euler angles are brought into the range -180 to 180, so a boom resting slightly below
        // level, say at 359 degrees, reads as -1 and not as the highest point of the rise.
        if (boom > 180) boom -= 360;
        highestBoom = std::max(highestBoom, boom);
        const bool lit = lamp && lamp->ActiveSelf();  // found only once shown
        // The highest angle already includes this frame, so a lamp lit on the very frame the boom
        // reaches the top is accepted. The limit of 79 lies one degree under the expected 80.
        lampBeforeTop = lampBeforeTop || (lit && highestBoom < 79.0f);
        lampLit = lampLit || lit;
        // Records the boom's angle on the first frame with the car beyond the pivot. The starting
        // value of -1 stands for not yet passed, and a recorded angle of 0 or more stops later
        // frames from replacing it.
        if (boomWhenPassing < 0 && car.Position().x > pivot->transform().Position().x) boomWhenPassing = boom;
        if (const ChangeAnimation* change = sign->GetComponent<ChangeAnimation>())
            signChanged = signChanged || change->hasTriggered;
        float turn = board->transform().LocalEulerAngles().y;
        // Folds the turn into 0 to 180 degrees away from the start, so 200 becomes 160 and a
        // slight turn the other way, 359, becomes 1 and does not pass for a large one.
        if (turn > 180) turn = 360 - turn;
        // The largest turn is kept because a spinning sign comes back through its starting angle,
        // and its angle on the last frame would say little.
        signTurn = std::max(signTurn, turn);
    });
    EXPECT_EQ(run.result, "Victory") << run.failure;
    std::printf("boom up %.1f degrees, %.1f as the car passed under it; the sign turned to %.1f\n", highestBoom,
                boomWhenPassing, signTurn);
    EXPECT_NEAR(highestBoom, 80.0f, 0.5f);
    EXPECT_GT(boomWhenPassing, 60.0f) << "up before the car is under it";
    EXPECT_TRUE(lampLit) << "the rise's event lit the lamp";
    EXPECT_FALSE(lampBeforeTop) << "only at the top of the rise";
    EXPECT_TRUE(signChanged);
    EXPECT_GT(signTurn, 45.0f) << "the sign spins";
}

}  // namespace
}  // namespace leveltest
