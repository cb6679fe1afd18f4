// The trains' track maths, their runs, revives and the race against them, on
// hand-made tracks in a bare level.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "HazardFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/LogCapture.h"
#include "level_objects/ModifySplineTrainSpeedZone.h"
#include "level_objects/PointPath.h"
#include "level_objects/SplinePath.h"
#include "level_objects/SplineTrain.h"
#include "level_objects/SplineTrain2.h"
#include "level_objects/TrainPathTable.h"
#include "level_objects/TrainRaceHandler.h"
#include "level_objects/TrainSoundController.h"

namespace zonetest {
namespace {

using engine::Vector3;

TEST(PointPathTest, PassesThroughItsPointsAndAClosedTrackJoinsSmoothly) {
    const std::vector<Vector3> open = {{0, 0, 0}, {10, 2, 0}, {20, 0, 5}, {30, -1, 0}};
    PointPath path;
    path.SetControlPoints(open);
    for (int k = 0; k < 4; ++k) {
        // Four points make three equal shares of the fraction, so k / 3 lands on point k: 0, 1/3,
        // 2/3 and 1. The two checks after the loop show that fractions outside 0 to 1 are held at
        // the ends.
        const Vector3 p = path.Evaluate(k / 3.0);
        EXPECT_LT(Vector3::Distance(p, open[static_cast<std::size_t>(k)]), 1e-4f) << k;
    }
    EXPECT_LT(Vector3::Distance(path.Evaluate(-1), open.front()), 1e-4f);
    EXPECT_LT(Vector3::Distance(path.Evaluate(2), open.back()), 1e-4f);

    // A square round a yard, its first point given again at the end.
    const std::vector<Vector3> closed = {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}, {0, 0, 0}};
    path.SetControlPoints(closed);
    const double h = 1e-4;
    // The slope is taken just after the start and just before the end, as a difference over h
    // scaled by 1 / h = 10000. On a smooth join the two agree in direction and size, here to
    // within 5 percent.
    const Vector3 out = (path.Evaluate(h) - path.Evaluate(0)) * static_cast<float>(1 / h);
    const Vector3 in = (path.Evaluate(1) - path.Evaluate(1 - h)) * static_cast<float>(1 / h);
    EXPECT_LT(Vector3::Distance(out, in), 0.05f * out.Magnitude());
    EXPECT_GT(out.Magnitude(), 1.0f);
}

TEST(PointPathTest, NearestFractionFindsThePointAlongATrack) {
    PointPath path;
    path.SetControlPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // The track is 30 m long, so the fraction is x / 30: 12 gives 0.4 and 29.4 gives 0.98. The
    // point 4 m to the side still maps to 3 / 30 = 0.1, and one before the start is held at 0.
    struct Case {
        Vector3 at;
        double fraction;
    } cases[] = {{{12, 0, 0}, 0.4}, {{3, 4, 0}, 0.1}, {{29.4, 0, 0}, 0.98}, {{-5, 0, 0}, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(path.NearestFraction(c.at), c.fraction, 1e-3) << c.at.x;
}

TEST(TrainPathTableTest, IndexArithmeticAtBothEnds) {
    TrainPathTable table;
    // Points 1 m apart from x 0 to 9 make the index equal to x, so distances and indices can be
    // compared directly.
    for (int i = 0; i < 10; ++i) table.Points().push_back({static_cast<float>(i), 0, 0});
    // positions: between points by the fraction, clamped at both ends
    EXPECT_FLOAT_EQ(table.GetPathIndexPosition(-1).x, 0);
    EXPECT_FLOAT_EQ(table.GetPathIndexPosition(2.25).x, 2.25f);
    EXPECT_FLOAT_EQ(table.GetPathIndexPosition(8.5).x, 8.5f);
    EXPECT_FLOAT_EQ(table.GetPathIndexPosition(9).x, 9);
    EXPECT_FLOAT_EQ(table.GetPathIndexPosition(40).x, 9);
    // Walking back past the start stops at 0, but walking past the end gives 10, the number of
    // points, not the last index 9: from 8.5 by 5 m, or from 9 by 0.5 m. Callers can thus tell a
    // walk that ran off the end from one that stopped on the last point. On this straight track
    // both methods must agree.
    struct Walk {
        double k;
        float dist;
        double along;     // GetDeltaPathIndex
        double straight;  // GetPathIndexInDistanceFromAnother
    } walks[] = {
        {0.5, 2, 2.5, 2.5}, {3, 0.25, 3.25, 3.25}, {5, -2, 3, 3},    {8.5, 5, 10, 10},
        {1.5, -3, 0, 0},    {0, -1, 0, 0},         {9, 0.5, 10, 10}, {4.5, -0.25, 4.25, 4.25},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(testing::Message() << "k " << w.k << " dist " << w.dist);
        EXPECT_NEAR(table.GetDeltaPathIndex(w.k, w.dist), w.along, 1e-4);
        EXPECT_NEAR(table.GetPathIndexInDistanceFromAnother(w.k, w.dist), w.straight, 1e-4);
    }
    // The point lies 1 m above the track and is projected onto it. The next two checks are held at
    // the first and last index, unlike the walks above, and the final one shows that the last
    // segment is searched too.
    EXPECT_NEAR(table.GetPathIndexFromPosition({3.3f, 1, 0}), 3.3, 1e-4);
    EXPECT_NEAR(table.GetPathIndexFromPosition({-2, 0, 0}), 0, 1e-6);
    EXPECT_NEAR(table.GetPathIndexFromPosition({20, 0, 0}), 9, 1e-6);
    EXPECT_NEAR(table.GetPathIndexFromPosition({8.75f, 0, 0}), 8.75, 1e-4);
}

TEST(TrainPathTableTest, TwoSamplesOnOneSpotGiveNoNaN) {
    TrainPathTable table;
    // The middle segment has no length, so dividing by it would give NaN. From x 0.5, 1 m uses 0.5
    // m to reach x 1, crosses the empty segment and ends at x 1.5. The position is compared, since
    // two indices share the spot at x 1.
    for (float x : {0.0f, 1.0f, 1.0f, 2.0f}) table.Points().push_back({x, 0, 0});
    const double k = table.GetDeltaPathIndex(0.5, 1.0f);
    EXPECT_FALSE(std::isnan(k));
    EXPECT_NEAR(table.GetPathIndexPosition(k).x, 1.5f, 1e-4f);
}

class TrainTest : public HazardFixture {
protected:
    /// A train of `cars` cars 6 m long, 2 m apart, on a straight track along +x
    /// from 0 to `length` (points every 20 m); the first car leads.
    template <class Train>
    Train* MakeTrain(float length, int cars = 2, float startX = 40, bool kinematic = true) {
        engine::GameObject* points = engine::GameObject::Create("Track");
        // The extra 0.01 keeps the last point despite float rounding. A length under 20 leaves the
        // single point at x 0, which the refusal test relies on.
        for (float x = 0; x <= length + 0.01f; x += 20) {
            engine::GameObject* p = engine::GameObject::Create("Point");
            p->transform().SetParent(&points->transform(), false);
            p->transform().SetPosition({x, 0, 0});
        }
        engine::GameObject* root = engine::GameObject::Create("Train");
        for (int i = 0; i < cars; ++i) {
            engine::GameObject* car = engine::GameObject::Create("TrainCar");
            car->SetTag("train");
            car->transform().SetParent(&root->transform(), false);
            // 8 m from centre to centre is one 6 m car plus the 2 m gap, each further car standing
            // behind the one before it.
            car->transform().SetPosition({startX - 8.0f * static_cast<float>(i), 0, 0});
            car->AddComponent<engine::BoxCollider>()->size = {6, 3, 3};
            if (kinematic) car->AddComponent<engine::Rigidbody>()->isKinematic = true;
        }
        auto* train = root->AddComponent<Train>();
        // The track is assigned after the component is added, so tests set this and other fields
        // before they run the first frame.
        train->SplineTransformParent = &points->transform();
        return train;
    }
    engine::Transform& CarOf(engine::Behaviour* train, int i) { return *train->transform().GetChild(i); }
};

TEST_F(TrainTest, AGameStartTrainWaitsOutTheCountdownAndReachesTopSpeedAfterAbout5_6Seconds) {
    level->gameState = GameState::NotStarted;
    auto* train = MakeTrain<SplineTrain>(2000);
    Frames(180);  // the countdown
    EXPECT_FLOAT_EQ(train->speed, 0);
    EXPECT_NEAR(CarOf(train, 0).Position().x, 40, 1e-3f);
    EXPECT_FALSE(train->Started());
    level->gameState = GameState::Running;
    int frames = 0;
    // 100 km/h is 27.78 m/s, which at 5 m/s² takes 5.56 s or about 333 frames. The limit of 1000
    // frames ends the loop if the train never gets there.
    while (train->speed < 100 / 3.6f - 1e-3f && frames < 1000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 5.56, 0.05);
    EXPECT_TRUE(train->Started());
    // 5.56 s at 5 m/s² covers about 77 m
    EXPECT_NEAR(CarOf(train, 0).Position().x, 40 + 77.2f, 1.5f);
    EXPECT_NEAR(CarOf(train, 1).Position().x - CarOf(train, 0).Position().x, -8, 0.05f);
}

TEST_F(TrainTest, APointTrainBrakesFrom30MetresBeforeTheEndToRest) {
    auto* train = MakeTrain<SplineTrain>(200, 1, 20);
    train->StopTheTrain = true;
    // 11.25 m is 15² / (2 * 10), so the braking is 10 m/s², twice the rate at which the train
    // speeds up.
    train->MaxSpeedKMH = 54;  // 15 m/s: it stops 11.25 m after it starts braking
    float brakeAt = -1;
    for (int i = 0; i < 60 * 30 && train->speed >= 0; ++i) {
        Frames(1);
        if (train->Braking() && brakeAt < 0) brakeAt = CarOf(train, 0).Position().x;
        // The speed is also 0 before the train sets off, so a standstill ends the loop only once
        // braking has been seen.
        if (brakeAt >= 0 && train->speed == 0) break;
    }
    ASSERT_GE(brakeAt, 0);
    // 200 m of track less 30 m. At 15 m/s a frame covers 0.25 m, so the tolerance allows for about
    // two frames.
    EXPECT_NEAR(brakeAt, 170, 0.5f);
    EXPECT_FLOAT_EQ(train->speed, 0);
    EXPECT_NEAR(CarOf(train, 0).Position().x, 170 + 11.25f, 0.6f);
    const float rest = CarOf(train, 0).Position().x;
    Frames(30);
    EXPECT_FLOAT_EQ(CarOf(train, 0).Position().x, rest);
}

TEST_F(TrainTest, ATriggerTrainStartsForThePlayerCarOnly) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "player" : "computer car");
        auto* train = MakeTrain<SplineTrain>(400);
        train->StartTrainMethod = SplineTrain::StartMethod::Trigger;
        auto* trigger = train->gameObject().AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {4, 4, 4};
        // Moving the root carries the cars with it, from x 40 and 32 to 10 and 2. That leaves them
        // on the track and clear of the trigger, which spans x -32 to -28.
        train->transform().SetPosition({-30, 0, 0});
        StandInCar car = Car(player, {-60, 0, 0});
        // The car first spends two frames outside the trigger, so that the teleport is a real
        // entry.
        Frames(2);
        Teleport(car, -30);
        Frames(30);
        EXPECT_EQ(train->Triggered(), player);
        EXPECT_EQ(train->speed > 0, player);
        // Both passes use the same places, so the first car and train must be gone before the next
        // pair is made.
        world.Destroy(&car.car->gameObject());
        world.Destroy(&train->gameObject());
        Frames(1);
    }
}

TEST_F(TrainTest, SplineModeRunsTowardsTheStartUnlessReversed) {
    for (bool reverse : {false, true}) {
        engine::GameObject* track = engine::GameObject::Create("Spline");
        for (float x : {0.0f, 50.0f, 100.0f, 150.0f}) {
            engine::GameObject* p = engine::GameObject::Create("Knot");
            p->transform().SetParent(&track->transform(), false);
            p->transform().SetPosition({x, 0, 0});
        }
        auto* spline = track->AddComponent<SplinePath>();
        auto* train = MakeTrain<SplineTrain>(100, 1, 75);
        // MakeTrain has already given the train a point track; it is cleared so that the spline is
        // the only track left.
        train->SplineTransformParent = nullptr;
        train->TrackSpline = spline;
        train->reverseDirection = reverse;
        train->StopTheTrain = true;                     // ignored on a spline
        train->MaxRotateSpeedAnglesPerSecond = 100000;  // turned at once
        // Two seconds at 5 m/s² cover about 10 m, enough to pass the 5 m check either way and
        // still far from both ends of the spline.
        Frames(120);
        const float x = CarOf(train, 0).Position().x;
        EXPECT_EQ(x > 75, reverse) << x;
        EXPECT_GT(std::fabs(x - 75), 5.0f);
        EXPECT_FALSE(train->Braking());
        // the car's x axis lies along the way back to the start
        EXPECT_NEAR(CarOf(train, 0).Right().x, -1, 1e-3f);
        world.Destroy(&train->gameObject());
        world.Destroy(track);
        Frames(1);
    }
}

TEST_F(TrainTest, TheTurnLimitIsInDegreesASecond) {
    auto* train = MakeTrain<SplineTrain>(400, 1, 40);
    // The car faces along +z; the track runs along +x.
    CarOf(train, 0).SetEulerAngles({0, -90, 0});
    ASSERT_NEAR(CarOf(train, 0).Right().z, 1, 1e-4f);
    // 60 degrees a second is 1 degree a frame. The car is 90 degrees off the track, so the limit
    // decides the turn; taken as radians it would allow about 57 degrees in that frame.
    train->MaxRotateSpeedAnglesPerSecond = 60;
    Frames(1);  // starts
    const Vector3 before = CarOf(train, 0).Right();
    Frames(1);
    const float turned = Vector3::Angle(before, CarOf(train, 0).Right());
    EXPECT_NEAR(turned, 1.0f, 0.05f);
}

TEST_F(TrainTest, AReviveResetsTheCarsTheSoundAndTheSpeedZone) {
    auto* train = MakeTrain<SplineTrain>(600);
    auto* sound = train->gameObject().AddComponent<TrainSoundController>();
    auto* zone = MakeZone<ModifySplineTrainSpeedZone>({80, 0, 0}, {2, 6, 6});
    zone->MaxSpeedKMH = 40;
    // The front of the first car starts at x 43 and the zone begins at 79. Those 36 m take about
    // 3.8 s at 5 m/s², so six seconds are enough to enter it.
    Frames(60 * 6);
    ASSERT_TRUE(zone->isSpeedModified);
    EXPECT_FLOAT_EQ(train->currentMaxSpeedKMH, 40);
    EXPECT_TRUE(train->Started());
    EXPECT_GE(sound->HornsPlayed(), 1);  // the horn at the first frame
    // No frame runs between this call and the checks below, so everything must be reset within the
    // call itself.
    level->OnCheckpointActivated();
    EXPECT_FLOAT_EQ(train->speed, 0);
    EXPECT_FALSE(train->Started());
    EXPECT_FALSE(zone->isSpeedModified);
    EXPECT_FLOAT_EQ(train->currentMaxSpeedKMH, 100);
    // Back at their start fractions: the nearest-point search settles half
    // its 0.001 probe short of a car's place (0.3 m on this 600 m track).
    EXPECT_NEAR(CarOf(train, 0).Position().x, 40, 0.35f);
    EXPECT_NEAR(CarOf(train, 1).Position().x, 32, 0.35f);
}

TEST_F(TrainTest, SplineTrain2KeepsItsCarsApartAndAdvancesByTheStepNotByAPoint) {
    level->gameState = GameState::NotStarted;
    auto* train = MakeTrain<SplineTrain2>(1000, 3, 100);
    // One frame before the run starts lets the train measure its cars while they stand still.
    Frames(1);
    ASSERT_TRUE(train->Initialised());
    EXPECT_EQ(train->Forward(), SplineTrain2::ForwardDirection::X);
    EXPECT_FLOAT_EQ(train->HalfLength(0), 3);
    // Centres 8 m apart less two half lengths of 3 m leave 2 m.
    EXPECT_NEAR(train->Gap(1), 2, 1e-3f);
    level->gameState = GameState::Running;
    // Points lie 0.2 m apart; the first moving step is 5/3600 m.
    Frames(2);
    const float first = CarOf(train, 0).Position().x - 100;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.01f);
    Frames(300);
    const float x0 = CarOf(train, 0).Position().x;
    EXPECT_NEAR(CarOf(train, 1).Position().x, x0 - 8, 0.05f);
    EXPECT_NEAR(CarOf(train, 2).Position().x, x0 - 16, 0.05f);
    level->OnCheckpointActivated();
    // This train must return to within 1 mm of its place, where SplineTrain is allowed 0.35 m.
    EXPECT_NEAR(CarOf(train, 0).Position().x, 100, 1e-3f);
    EXPECT_FLOAT_EQ(train->_speed, 0);
}

TEST_F(TrainTest, BadTracksAndTrainsAreRefusedNamingTheObject) {
    // The capture is opened before the trains are made, so it is in place for whatever they log
    // from the start.
    engine::LogCapture log;
    auto* one = MakeTrain<SplineTrain2>(1000, 1);
    one->gameObject().SetName("LoneCar");
    // A length of 10 gives a track of one point, which has no direction or length to run along.
    auto* shortTrack = MakeTrain<SplineTrain>(10);
    shortTrack->gameObject().SetName("ShortTrack");
    Frames(2);
    EXPECT_FALSE(one->Initialised());
    EXPECT_FALSE(shortTrack->Initialised());
    EXPECT_TRUE(log.Contains("LoneCar"));
    EXPECT_TRUE(log.Contains("box colliders"));
    EXPECT_TRUE(log.Contains("ShortTrack"));
}

TEST_F(TrainTest, ATrainAtTheGoalFirstKillsThePlayerAndAfterThePlayersGoalDoesNothing) {
    for (bool playerArrived : {false, true}) {
        SCOPED_TRACE(playerArrived ? "player arrived" : "train first");
        // The player is placed 20 m up and behind the train, which moves away along +x, so a
        // collision cannot be what kills it.
        StandInCar player = Car(true, {0, 20, 0});
        level->PlayerCar = player.car;
        player.car->IsGoalReached = playerArrived;
        auto* train = MakeTrain<SplineTrain>(400, 2, 40);
        CarOf(train, 0).gameObject().AddComponent<TrainRaceHandler>();
        engine::GameObject* goal = engine::GameObject::Create("Goal");
        goal->SetTag("goal");
        goal->transform().SetPosition({60, 0, 0});
        auto* box = goal->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 8, 8};
        // Four seconds at 5 m/s² take the first car about 40 m, from x 40 to 80, right through the
        // goal box at 59 to 61.
        Frames(60 * 4);
        EXPECT_GT(CarOf(train, 0).Position().x, 62);
        EXPECT_EQ(player.car->IsAlive, playerArrived);
        // The level is shared by both passes, so the reason set in the first may still stand in
        // the second; there only the player's survival is checked.
        if (!playerArrived) {
            EXPECT_EQ(level->failReason, FailReason::TrainDefeat);
        }
        world.Destroy(&player.car->gameObject());
        world.Destroy(&train->gameObject());
        world.Destroy(goal);
        Frames(1);
    }
}

}  // namespace
}  // namespace zonetest
