// A collapsing stretch and its planks: the countdowns handed out when the car
// enters, the planks' falls and stands, the drop-all when the car has passed,
// and the supports under the road.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/EndlessPlank.h"
#include "modes/endless/EndlessRoadGapManager.h"
#include "modes/endless/EndlessSupportHandler.h"
#include "modes/endless/EndlessSupportPiece.h"

namespace {

using endlesstest::EndlessFixture;
using engine::Vector3;

class EndlessStretchTest : public EndlessFixture {
protected:
    EndlessStretchTest() : EndlessFixture(test_support::TestSession{.physics = false}) {}

    /// A stretch from x 0 (height 0) to x 100 with planks every 5 from x 5.
    EndlessRoadGapManager* Stretch(int planks, std::vector<bool> lines = {}, std::vector<bool> addTime = {}) {
        engine::GameObject* o = engine::GameObject::Create("Stretch");
        engine::GameObject* end = engine::GameObject::Create("End");
        end->transform().SetParent(&o->transform());
        auto* stretch = o->AddComponent<EndlessRoadGapManager>();
        stretch->endTrans = &end->transform();
        stretch->SetGapmanager(0.1f, 0.25f, 1.0f, nullptr);
        for (int i = 0; i < planks; ++i) {
            EndlessPlank* plank = Plank({5.0f * (i + 1), 0, 0});
            stretch->AddPlank(plank, i < static_cast<int>(lines.size()) && lines[i],
                              i < static_cast<int>(addTime.size()) && addTime[i]);
        }
        stretch->SetManagerEnd({100, 0, 0});
        return stretch;
    }
    EndlessPlank* Plank(const Vector3& at) {
        engine::GameObject* o = engine::GameObject::Create("Plank");
        o->transform().SetPosition(at);
        return o->AddComponent<EndlessPlank>();
    }
    static std::vector<float> Delays(const EndlessRoadGapManager& stretch) {
        std::vector<float> out;
        for (const auto& entry : stretch.planks) out.push_back(entry.plank->dropTime);
        return out;
    }
    static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "plank " << i;
    }
};

TEST_F(EndlessStretchTest, PlanksGetTheirDelaysInTurnTwiceAsFastOnLinesWithTheExtraTimeTheirOwn) {
    Frames(1);
    EndlessRoadGapManager* stretch = Stretch(5, {false, false, true, false, false}, {false, false, false, true, false});
    stretch->SetAddTimeToIncrement(0.4f);
    StandIn({1, 0, 0});
    Frames(1);
    ASSERT_TRUE(stretch->started());
    // 0.1, 0.35, then +0.5 for the line plank, +0.25 with the plank's own 0.4, +0.25 without it.
    ExpectNear(Delays(*stretch), {0.1f, 0.35f, 0.85f, 1.5f, 1.35f});
}

TEST_F(EndlessStretchTest, ACarAboveTheStretchSlowsItsCollapseAndOne50BelowDropsEveryPlankAtOnce) {
    struct Row {
        float carHeight;
        std::vector<float> delays;
        bool droppingAtOnce;
    } rows[] = {
        {0, {0.1f, 0.35f, 0.6f}, false},
        {10, {0.12f, 0.42f, 0.72f}, false},
        {-50, {0, 0, 0}, true},
        {-100, {-0.1f, -0.35f, -0.6f}, true},
    };
    Frames(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.carHeight);
        EndlessRoadGapManager* stretch = Stretch(3);
        CarController* car = StandIn({1, row.carHeight, 0});
        Frames(1);
        ExpectNear(Delays(*stretch), row.delays);
        Frames(1);
        for (const auto& entry : stretch->planks) EXPECT_EQ(entry.plank->dropping, row.droppingAtOnce);
        car->gameObject().SetActive(false);
        world->Destroy(&car->gameObject());
        world->Destroy(&stretch->gameObject());
        Frames(1);
    }
}

TEST_F(EndlessStretchTest, AStandingPlankStaysWhereItIsFor4Point8SecondsAfterItsCountdown) {
    Frames(1);
    EndlessPlank* plank = Plank({5, 2, 0});
    plank->SetCountdown(0.5f, -1.0f);  // every draw exceeds -1: a standing plank
    ASSERT_TRUE(plank->notDropping);
    Seconds(0.5 + 4.8 - 0.1);
    EXPECT_FALSE(plank->fullyDropped);
    EXPECT_FLOAT_EQ(plank->transform().Position().y, 2) << "it stands";
    Seconds(0.2);
    EXPECT_TRUE(plank->fullyDropped);
    EXPECT_FALSE(plank->IsShown());
}

TEST_F(EndlessStretchTest, ACollapsingPlankFallsFasterAndFasterFor4Point8SecondsAndThenEnds) {
    Frames(1);
    EndlessPlank* plank = Plank({5, 0, 0});
    plank->SetCountdown(0, 2.0f);  // every draw is below 2: it collapses
    ASSERT_FALSE(plank->notDropping);
    Seconds(1);
    const float after1 = plank->transform().Position().y;
    // 2 units/s at first, 10 units/s faster each second: about 7 units in the first second.
    EXPECT_NEAR(after1, -7, 0.5f);
    Seconds(3.7);
    EXPECT_FALSE(plank->fullyDropped);
    Seconds(0.2);
    EXPECT_TRUE(plank->fullyDropped);
}

TEST_F(EndlessStretchTest, AnOrderedDropEndsAPlank0Point8SecondsIntoItsFall) {
    Frames(1);
    constexpr double frame = 1.0 / 60;
    struct Row {
        std::string what;
        float countdown;    // -1: none given
        double beforeDrop;  // seconds between the countdown and the order
        double endsAfter;   // seconds after the order
    } rows[] = {
        // Dropping from the first frame on: 0.3 s less one frame of the fall are spent.
        {"already falling", 0, 0.3, 0.8 - (0.3 - frame)},
        {"not yet counted down", 2, 0, 2.8},
        {"falling for more than 0.8 s", 0, 1.0, frame},
        {"without any countdown", -1, 0, 0.8 + frame},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EndlessPlank* plank = Plank({5, 0, 0});
        if (row.countdown >= 0) plank->SetCountdown(row.countdown, 2.0f);
        Seconds(row.beforeDrop);
        plank->Drop();
        EXPECT_TRUE(plank->allDrop);
        if (row.endsAfter > 3 * frame) {
            Seconds(row.endsAfter - 3 * frame);
            EXPECT_FALSE(plank->fullyDropped) << "not before";
            Frames(6);
        } else {
            Frames(3);
        }
        EXPECT_TRUE(plank->fullyDropped);
        world->Destroy(&plank->gameObject());
    }
}

TEST_F(EndlessStretchTest, TheDropAllRunsOnceWhenTheCarHasPassedTheEndAndLetsGoOfThePlanks5SecondsLater) {
    Frames(1);
    EndlessRoadGapManager* stretch = Stretch(3);
    // Long countdowns: the planks are still counting when they are ordered down.
    CarController* car = StandIn({1, 0, 0});
    Frames(1);
    for (const auto& entry : stretch->planks) entry.plank->SetCountdown(30, 2.0f);
    MoveCar(car, {101, 0, 0});
    Seconds(0.15);
    EXPECT_TRUE(stretch->ended);
    EXPECT_FALSE(stretch->planks.front().plank->allDrop) << "the order waits 0.2 s";
    Seconds(0.1);
    EXPECT_TRUE(stretch->planks.front().plank->allDrop);
    const float timer = stretch->planks.front().plank->droppingTimer;
    EXPECT_FLOAT_EQ(timer, -4.2f);
    // Back into the stretch and out again: no second entry, no second order.
    MoveCar(car, {50, 0, 0});
    Frames(2);
    MoveCar(car, {101, 0, 0});
    Seconds(1);
    EXPECT_FLOAT_EQ(stretch->planks.front().plank->droppingTimer, timer);
    Seconds(4.2);
    EXPECT_TRUE(stretch->planks.empty()) << "5 s after the order the stretch is free again";
}

TEST_F(EndlessStretchTest, AStretchOrdersDownOnlyPlanksItStillHolds) {
    Frames(1);
    EndlessRoadGapManager* first = Stretch(2);
    CarController* car = StandIn({1, 0, 0});
    Frames(1);
    // The first plank finishes and the road lays it again, into a later stretch.
    EndlessPlank* recycled = first->planks.front().plank.Get();
    recycled->DropEnded();
    recycled->fullyDropped = false;
    engine::GameObject* o = engine::GameObject::Create("Later");
    engine::GameObject* end = engine::GameObject::Create("End");
    end->transform().SetParent(&o->transform());
    o->transform().SetPosition({500, 0, 0});
    auto* later = o->AddComponent<EndlessRoadGapManager>();
    later->endTrans = &end->transform();
    later->SetGapmanager(0.1f, 0.25f, 1.0f, nullptr);
    later->AddPlank(recycled, false, false);
    later->SetManagerEnd({600, 0, 0});
    MoveCar(car, {101, 0, 0});
    Seconds(0.5);
    EXPECT_TRUE(first->planks.back().plank->allDrop) << "its own plank goes";
    EXPECT_FALSE(recycled->allDrop) << "the later stretch's plank stays";
    EXPECT_FALSE(recycled->startCountdown);
    EXPECT_FLOAT_EQ(recycled->droppingTimer, -0.2f);
}

TEST_F(EndlessStretchTest, ASupportStandsUnderAPlankOnlyMoreThan20UnitsBeyondTheLastOne) {
    std::string error;
    auto beam = session.Assets()->Load<engine::Template>("templates/endless/SupportBeam", error);
    ASSERT_TRUE(beam) << error;
    auto* handler = engine::GameObject::Create("Supports")->AddComponent<EndlessSupportHandler>();
    handler->Supports.emplace_back(beam);
    handler->startingPoolSize = 0;
    Frames(1);
    std::vector<float> placed;
    for (float x : {0.0f, 10.0f, 20.5f, 30.0f, 41.0f, -5.0f, -4.9f}) {
        EndlessPlank* plank = Plank({x, 0, 0});
        const int before = static_cast<int>(handler->spawnedSupports.Size());
        handler->SpawnSupport(0, plank->transform());
        if (static_cast<int>(handler->spawnedSupports.Size()) > before) placed.push_back(x);
    }
    // After the road restarts behind (x -5 after 41), the first plank beyond -5 gets one.
    EXPECT_EQ(placed, (std::vector<float>{0, 20.5f, 41, -4.9f}));
    EXPECT_NEAR(handler->spawnedSupports.Back()->transform().Position().x, -4.9f, 1e-4f);
    EXPECT_NEAR(handler->spawnedSupports.Back()->transform().Position().y, -4, 1e-4f) << "4 below its plank";
    // A free oldest support is reused once a car is past x 0; none is made.
    handler->spawnedSupports.Front()->canBeMoved = true;
    const int made = handler->CreatedCount();
    handler->SpawnSupport(10, Plank({40, 0, 0})->transform());
    EXPECT_EQ(handler->CreatedCount(), made);
    EXPECT_NEAR(handler->spawnedSupports.Back()->transform().Position().x, 40, 1e-4f);
}

// After a biome change the queue holds the old road's supports (far out in x) ahead
// of the restarted road's. A new life on the restarted road still frees the ones it
// skips, and once the car has been moved back the old road's are reused, not added to.
TEST_F(EndlessStretchTest, AfterARestartANewLifeFreesWhatItSkipsAndTheOldRoadsSupportsAreReused) {
    std::string error;
    auto beam = session.Assets()->Load<engine::Template>("templates/endless/SupportBeam", error);
    ASSERT_TRUE(beam) << error;
    auto* handler = engine::GameObject::Create("Supports")->AddComponent<EndlessSupportHandler>();
    handler->Supports.emplace_back(beam);
    handler->startingPoolSize = 0;
    Frames(1);
    for (float x : {5000.0f, 5021.0f, 5042.0f, 100.0f, 121.0f, 142.0f, 163.0f})
        handler->SpawnSupport(0, Plank({x, 0, 0})->transform());
    ASSERT_EQ(handler->spawnedSupports.Size(), 7u);
    EXPECT_EQ(handler->OldRoadCount(), 3u);
    auto freed = [&] {
        std::vector<float> out;
        for (std::size_t i = 0; i < handler->spawnedSupports.Size(); ++i)
            if (handler->spawnedSupports[i]->canBeMoved)
                out.push_back(handler->spawnedSupports[i]->transform().Position().x);
        return out;
    };
    // Died at 110, on again at 150: the two supports in between were never reached.
    handler->SetNewLifeValues(110, 150);
    EXPECT_EQ(freed(), (std::vector<float>{121, 142}));
    // The car reaches the restarted road: the old road is gone with everything under it.
    handler->ReleaseOldRoad();
    EXPECT_EQ(freed(), (std::vector<float>{5000, 5021, 5042, 121, 142}));
    const int made = handler->CreatedCount();
    for (float x : {184.0f, 205.0f, 226.0f}) handler->SpawnSupport(150, Plank({x, 0, 0})->transform());
    EXPECT_EQ(handler->CreatedCount(), made) << "the old road's supports stand under the new planks";
    EXPECT_EQ(handler->OldRoadCount(), 0u);
    EXPECT_NEAR(handler->spawnedSupports.Back()->transform().Position().x, 226, 1e-4f);
}

}  // namespace
