// The endless road as the level lays it: its pools, the hand-off of pieces
// the car has left behind, the rings on a forced drop, a piece's measure and
// the catch-up when the car reaches the end of the road.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "modes/EndlessFixture.h"
#include "modes/endless/CalculateThrowMotion.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/FlameWheel.h"

namespace {

using endlesstest::EndlessFixture;
using engine::Vector3;

class EndlessRoadCreatorTest : public EndlessFixture {
protected:
    void SetUp() override {
        LoadEndlessLevel();
        Frames(1);
    }
    float HeadX() { return road->roadPieces.Front().Piece->Position().x; }
};

TEST_F(EndlessRoadCreatorTest, LaysTwicePoolSizePiecesAtStartFromPiecesOfOneMeasure) {
    EXPECT_EQ(road->LaidCount(), 2 * road->PoolSize);
    EXPECT_EQ(road->GetStats().piecesCreated, 2 * road->PoolSize) << "an empty idle pool makes one more piece";
    EXPECT_EQ(road->IdleCount() + road->LaidCount() + road->FallingCount(), road->GetStats().piecesCreated);
    // The plank kind's look is 9 by 0.5 by 4: at least 1 on every side, measured once.
    EXPECT_EQ(road->RestExtents(0), Vector3(9, 1, 4));
    EXPECT_FLOAT_EQ(road->unitLenght[0], 4.05f);
    // The pieces go on in +x, one step apart along the chain.
    float x = -1e9f;
    for (std::size_t i = 0; i < road->roadPieces.Size(); ++i) {
        const float next = road->roadPieces[i].Piece->Position().x;
        EXPECT_GT(next, x - 8.2f) << "piece " << i;
        x = next;
    }
    EXPECT_GT(road->Planner().lastRoadPiecePoint.x, 400) << "150 pieces reach far ahead";
}

TEST_F(EndlessRoadCreatorTest, HandsOneLaidPieceAFrameToItsFallingListOnceItIsOver100Behind) {
    const float head = HeadX();
    CarController* car = StandIn({head + 100, 1, 0});
    Frames(1);
    EXPECT_EQ(road->FallingCount(), 0) << "exactly 100 behind stays";
    std::vector<engine::Transform*> laid;
    for (std::size_t i = 0; i < 5; ++i) laid.push_back(road->roadPieces[i].Piece.Get());
    MoveCar(car, {laid[4]->Position().x + 100.5f, 1, 0});
    Frames(3);
    const auto& falling = road->droppingRoadPieces[0];
    ASSERT_EQ(falling.size(), 3u) << "one a frame, though five lie behind";
    for (std::size_t i = 0; i < falling.size(); ++i) EXPECT_EQ(falling[i].Piece.Get(), laid[i]) << "in laying order";
    Frames(5);
    EXPECT_EQ(falling.size(), 5u) << "the sixth piece is not 100 behind";
    EXPECT_EQ(road->IdleCount() + road->LaidCount() + road->FallingCount(), road->GetStats().piecesCreated);
}

TEST_F(EndlessRoadCreatorTest, ARecycledPieceIsMeasuredInItsRestPoseNotInItsTumbledOne) {
    // The oldest piece, tumbled as a fall leaves it, goes back to the idle pool and is laid again.
    engine::Transform* oldest = road->roadPieces.Front().Piece.Get();
    oldest->SetRotation(engine::Quaternion::Euler(70, 20, 35));
    ASSERT_TRUE(road->RecycleOldest());
    road->SetRoadPiece();
    ASSERT_EQ(road->roadPieces.Back().Piece.Get(), oldest);
    EndlessPlank* plank = road->roadPieces.Back().plank.Get();
    const bool line = plank->IsOnLine();
    // Its extent across is the kind's 9 (the box 1 high, 4 or 8 long): the floor entry lies 9 behind it.
    const EndlessDeathBox* box = EndlessDeathBox::Instance;
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->positions.Back().Position.x, oldest->Position().x - 9, 1e-3f);
    EXPECT_NEAR(plank->look->LocalScale().z, line ? 8.0f : 4.0f, 1e-5f);
}

TEST_F(EndlessRoadCreatorTest, ACarCatchingUpWithTheEndOfTheRoadGetsAPieceAFrame) {
    const float end = road->Planner().lastRoadPiecePoint.x;
    struct Row {
        float fromEnd;
        bool catchesUp;
    } rows[] = {{-60, false}, {-40, true}, {40, true}, {2000, false}};
    CarController* car = StandIn({end - 300, 1, 0});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fromEnd);
        MoveCar(car, {road->Planner().lastRoadPiecePoint.x + row.fromEnd, 1, 0});
        const int before = road->GetStats().catchUps;
        const int made = road->GetStats().piecesCreated;
        Frames(1);
        EXPECT_EQ(road->GetStats().catchUps - before, row.catchesUp ? 1 : 0);
        EXPECT_EQ(road->GetStats().piecesCreated - made, row.catchesUp ? 1 : 0) << "the idle pool is empty";
    }
}

TEST_F(EndlessRoadCreatorTest, RingsGoAtEvenStepsAlongTheFlightFarthestFirstNeverAtItsFirstPoint) {
    struct Row {
        int count, points;
        std::vector<int> indices;
    } rows[] = {
        {2, 15, {14, 7}}, {3, 15, {14, 10, 5}}, {3, 30, {29, 20, 10}}, {3, 2, {1, 1, 1}}, {2, 1, {}}, {3, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.count << " rings on " << row.points << " points");
        int out[4] = {};
        const int n = EndlessRoadCreator::RingPathIndices(row.count, row.points, out, 4);
        EXPECT_EQ(std::vector<int>(out, out + n), row.indices);
    }
}

TEST_F(EndlessRoadCreatorTest, AFlightPathHoldsExactlyItsCountedPoints) {
    // Climbs of 10 to 60 degrees at 100 to 140 km/h, 0.1 s apart: 1.5 s give 15, a huge jump's 3 s 29 or 30.
    std::vector<Vector3> path;
    path.reserve(64);
    for (float climb : {10.0f, 30.0f, 60.0f}) {
        for (float kmh : {100.0f, 140.0f}) {
            SCOPED_TRACE(::testing::Message() << climb << " degrees at " << kmh << " km/h");
            const Vector3 forward = EndlessRoadPlanner::Direction(climb);
            const float speed = kmh / 3.6f;
            CalculateThrowMotion::GetBallisticPath({5, 2, 0}, forward, speed, 0.1f, 1.5f, path);
            EXPECT_EQ(path.size(), 15u);
            CalculateThrowMotion::GetBallisticPath({5, 2, 0}, forward, speed, 0.1f, 3.0f, path);
            EXPECT_GE(path.size(), 29u);
            EXPECT_LE(path.size(), 30u);
            // Every point lies on the flight, the last one included: none is left at the origin.
            for (std::size_t i = 0; i < path.size(); ++i) {
                const float t = 0.1f * static_cast<float>(i);
                EXPECT_NEAR(path[i].x, 5 + forward.x * speed * t, 0.05f) << i;
            }
        }
    }
    CalculateThrowMotion::GetBallisticPath({0, 0, 0}, Vector3::up(), 30, 0.1f, 1.5f, path);
    EXPECT_TRUE(path.empty()) << "a throw along the vertical has no flight to measure";
}

TEST_F(EndlessRoadCreatorTest, ARingStillInUseAtTheHeadOfThePoolIsLeftOut) {
    ASSERT_EQ(road->flameWheelPool.Size(), 20u);
    FlameWheel* first = road->flameWheelPool.Front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsShown()) << "parked and hidden until first placed";
    road->SetFlameWheel({30, 5, 0}, Vector3::right());
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(first->canBeMoved);
    EXPECT_NEAR((first->transform().Position() - Vector3(30, 5, 0)).Magnitude(), 0, 1e-4f);
    EXPECT_EQ(road->flameWheelPool.Back().Get(), first) << "the placed ring goes last";
    // The next head is busy: nothing is placed and the pool keeps its order.
    FlameWheel* second = road->flameWheelPool.Front().Get();
    second->LockWheelOnSet();
    const Vector3 where = second->transform().Position();
    road->SetFlameWheel({60, 5, 0}, Vector3::right());
    EXPECT_EQ(road->flameWheelPool.Front().Get(), second);
    EXPECT_EQ(second->transform().Position(), where);
    second->canBeMoved = true;
    road->SetFlameWheel({60, 5, 0}, Vector3::right());
    EXPECT_EQ(road->flameWheelPool.Back().Get(), second);
}

TEST_F(EndlessRoadCreatorTest, ARingFacesAlongTheFlightWhetherItClimbsOrFalls) {
    for (float angle : {40.0f, 10.0f, 0.0f, -30.0f, -75.0f}) {
        SCOPED_TRACE(angle);
        FlameWheel* ring = road->flameWheelPool.Front().Get();
        const Vector3 dir = EndlessRoadPlanner::Direction(angle);
        road->SetFlameWheel({30, 5, 0}, dir);
        // The hole runs along the ring's own y axis.
        const Vector3 hole = ring->transform().Up();
        EXPECT_NEAR(std::fabs(Vector3::Dot(hole, dir)), 1, 1e-4f);
    }
}

TEST_F(EndlessRoadCreatorTest, ResettingAllPiecesHandsEveryLaidPieceOverAndFreesEveryRing) {
    road->SetFlameWheel({30, 5, 0}, Vector3::right());
    road->ResetAllDroppingPieces();
    EXPECT_EQ(road->LaidCount(), 0);
    EXPECT_EQ(road->FallingCount(), 2 * road->PoolSize);
    for (std::size_t i = 0; i < road->flameWheelPool.Size(); ++i) {
        EXPECT_TRUE(road->flameWheelPool[i]->canBeMoved);
        EXPECT_TRUE(road->flameWheelPool[i]->IsShown()) << "re-armed where they stand";
    }
}

TEST_F(EndlessRoadCreatorTest, AtABiomeChangesTeleportTheRoadBeforeTheRestartGoesIdleAndTheNewRoadStays) {
    // Ten pieces come free, the road restarts near the origin, and five of them go on the new road.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(road->RecycleOldest());
    road->RoadRestartedAt(260);
    for (int i = 0; i < 5; ++i) road->SetRoadPiece();
    const int made = road->GetStats().piecesCreated;
    ASSERT_EQ(road->LaidCount(), made - 5);
    road->ResetAllDroppingPieces();
    EXPECT_EQ(road->LaidCount(), 0);
    EXPECT_EQ(road->FallingCount(), 5) << "the restarted road stays where it is laid, to fall as the car passes";
    EXPECT_EQ(road->IdleCount(), made - 5) << "the road the car has left for good is free to be laid again";
    for (const auto& falling : road->droppingRoadPieces)
        for (const auto& piece : falling) EXPECT_TRUE(piece.plank->IsShown());
    // Laying on uses those pieces: none is made.
    for (int i = 0; i < 50; ++i) road->SetRoadPiece();
    EXPECT_EQ(road->GetStats().piecesCreated, made);
    // Without a restart since, the next teleport's reset keeps every piece.
    road->ResetAllDroppingPieces();
    EXPECT_EQ(road->FallingCount(), 55);
}

}  // namespace
