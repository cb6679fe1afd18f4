// The endless road over a long run: ten thousand curves of the planner and a
// twenty-minute drive at 40 m/s keep the pools whole and bounded, the road
// ahead long enough, and the frames free of allocations once warm.
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/GameLayers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "modes/endless/EndlessSupportHandler.h"
#include "modes/endless/InfiniteBackground.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "support/CountingAllocator.h"

namespace {

using endlesstest::EndlessFixture;
using engine::Vector3;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Resident memory of this process, in kilobytes.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class EndlessSoakTest : public EndlessFixture {
protected:
    explicit EndlessSoakTest(bool physics = true)
        : EndlessFixture(test_support::TestSession{.physics = physics, .seed = 2024}) {}
    /// `cinematics`: the hand-made pieces and the biome changes' restarts come too, as the level ships;
    /// without them the generated road alone goes on and on in +x.
    void Begin(bool cinematics = false) {
        LoadEndlessLevel();
        // A stand-in car burns no fuel: it only shows the road.
        if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->SetEnabled(false);
        if (SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance) parts->placeCinematics = cinematics;
        Frames(1);
        car = StandIn({0, 1, 0});
    }
    /// The height of the laid road at `x` (the first laid piece at or beyond it).
    float RoadHeightAt(float x) const {
        for (std::size_t i = 0; i < road->roadPieces.Size(); ++i) {
            const engine::Transform* piece = road->roadPieces[i].Piece.Get();
            if (piece && piece->Position().x >= x) return piece->Position().y;
        }
        return road->Planner().lastRoadPiecePoint.y;
    }
    /// The height for a car at `from` moving on to x: the surface under it (a plank or a hand-made
    /// piece), or its own height over a gap. The laid queue does not serve here: a hand-made piece
    /// is not in it, nor are the planks beyond a biome change once the car has been moved back.
    static float SurfaceAt(float x, float from) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast({x, from + 100, 0}, Vector3::down(), hit, 160, 1 << GameLayers::Platform))
            return hit.point.y;
        return from - 1;
    }
    void CheckPools() {
        EXPECT_EQ(road->IdleCount() + road->LaidCount() + road->FallingCount(), road->GetStats().piecesCreated);
    }
    int Growths() const {
        return road->roadPieces.Growths() + road->pooledDroppingPieces.Growths() + road->flameWheelPool.Growths() +
               road->pooledGapManagers.Growths();
    }

    CarController* car = nullptr;
};

class EndlessCurveSoakTest : public EndlessSoakTest {
protected:
    EndlessCurveSoakTest() : EndlessSoakTest(false) {}
};

TEST_F(EndlessCurveSoakTest, TenThousandCurvesKeepThePoolsWholeAndBoundedAndTheRoadSound) {
    Begin();
    const EndlessRoadPlanner& planner = road->Planner();
    const long long firstCurve = planner.curvesMade;
    float lastEndX = planner.lastCurveEndPosition.x;
    long long curves = firstCurve;
    int frames = 0;
    // Long frames: the planks' countdowns and falls run by quickly; the car keeps to 40 units a second.
    while (planner.curvesMade - firstCurve < 10000 && frames < 400000) {
        const float head = road->roadPieces.Empty() ? 0 : road->roadPieces.Front().Piece->Position().x;
        const float x = std::min(car->transform().Position().x + 4.0f, head + 100.5f);
        car->transform().SetPosition({x, RoadHeightAt(x) + 1, 0});
        Frames(1, 0.1);
        ++frames;
        if (planner.curvesMade != curves) {
            curves = planner.curvesMade;
            ASSERT_TRUE(Finite(planner.lastCurveEndPosition) && Finite(planner.lastRoadPiecePoint));
            ASSERT_GT(planner.lastCurveEndPosition.x, lastEndX) << "each curve goes on in +x";
            lastEndX = planner.lastCurveEndPosition.x;
            ASSERT_GE(planner.lastAngleInDegrees, -85);
            ASSERT_LE(planner.lastAngleInDegrees, 60);
        }
        if (frames % 1000 == 0) CheckPools();
    }
    ASSERT_GE(planner.curvesMade - firstCurve, 10000);
    CheckPools();
    EXPECT_EQ(road->GetStats().piecesCreated, 2 * road->PoolSize) << "no piece beyond the start's";
    EXPECT_EQ(road->GetStats().catchUps, 0);
    EXPECT_EQ(Growths(), 0) << "every queue kept its first storage";
    EXPECT_EQ(road->GetStats().stretchManagersCreated, EndlessRoadCreator::StretchPoolSize)
        << "stretches come back to the pool: none is made beyond the starting ones";
    EXPECT_LE(road->SupportHandler->CreatedCount(), 120);
    EXPECT_EQ(road->BackGround->plankPositions.Growths(), 0);
}

TEST_F(EndlessSoakTest, TwentyMinutesAt40MetresASecondNeedNoAllocationAfterTheFirstMinute) {
    Begin();
    constexpr int kFrames = 72000;
    constexpr int kWarm = 3600;
    long long allocationsWhenWarm = 0;
    long residentWhenWarm = 0;
    float minAhead = 1e9f;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const float x = car->transform().Position().x + 40.0f / 60.0f;
        car->transform().SetPosition({x, RoadHeightAt(x) + 1, 0});
        Frames(1);
        minAhead = std::min(minAhead, road->Planner().lastRoadPiecePoint.x - x);
        if (frame == kWarm) {
            residentWhenWarm = ResidentKb();  // reading it allocates: before the count
            allocationsWhenWarm = test_support::AllocationCount().load();
        }
    }
    const long long allocations = test_support::AllocationCount().load() - allocationsWhenWarm;
    EXPECT_EQ(allocations, 0) << "frames after the first minute allocate nothing";
    const long residentGrowthKb = ResidentKb() - residentWhenWarm;
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(residentGrowthKb, 2048) << "resident memory stays flat";
#else
    (void)residentGrowthKb;  // the sanitizer's own shadow memory grows as well
#endif
    EXPECT_GT(minAhead, EndlessRoadCreator::CatchUpDistance) << "the road ahead was never short";
    EXPECT_EQ(road->GetStats().catchUps, 0);
    EXPECT_NEAR(car->transform().Position().x, 48000, 100) << "twenty minutes at 40 m/s";
    CheckPools();
    EXPECT_EQ(road->GetStats().piecesCreated, 2 * road->PoolSize);
    EXPECT_EQ(Growths(), 0);
    EXPECT_EQ(road->GetStats().stretchManagersCreated, EndlessRoadCreator::StretchPoolSize);
    EXPECT_LE(road->GetStats().maxLaysPerFrame, 60);
}

// The same drive through the cinematic pieces: every biome change moves the car back
// near the origin, and the supports, planks and rings left on the old road come back
// to their pools instead of new ones being made.
TEST_F(EndlessSoakTest, TwentyMinutesWithBiomeChangesNeedNoAllocationAfterTheFirstMinute) {
    Begin(true);
    const SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance;
    ASSERT_NE(parts, nullptr);
    constexpr int kFrames = 72000;
    constexpr int kWarm = 3600;
    long long allocationsWhenWarm = 0;
    long residentWhenWarm = 0;
    int supportsWhenWarm = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const Vector3 at = car->transform().Position();
        const float x = at.x + 40.0f / 60.0f;
        car->transform().SetPosition({x, SurfaceAt(x, at.y) + 1, 0});
        Frames(1);
        if (frame == kWarm) {
            residentWhenWarm = ResidentKb();
            allocationsWhenWarm = test_support::AllocationCount().load();
            supportsWhenWarm = road->SupportHandler->CreatedCount();
        }
    }
    const long long allocations = test_support::AllocationCount().load() - allocationsWhenWarm;
    EXPECT_GE(parts->biomeChanges, 4) << "the road went through several biome changes";
    EXPECT_EQ(allocations, 0) << "frames after the first minute allocate nothing";
    EXPECT_EQ(road->SupportHandler->CreatedCount(), supportsWhenWarm) << "no support made once warm";
    EXPECT_EQ(road->SupportHandler->spawnedSupports.Growths(), 0);
    const long residentGrowthKb = ResidentKb() - residentWhenWarm;
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(residentGrowthKb, 2048) << "resident memory stays flat";
#else
    (void)residentGrowthKb;
#endif
    CheckPools();
    EXPECT_EQ(Growths(), 0);
    ASSERT_NE(EndlessDeathBox::Instance, nullptr);
    EXPECT_EQ(EndlessDeathBox::Instance->positions.Growths(), 0) << "the death box's floor queue kept its storage";
}

}  // namespace
