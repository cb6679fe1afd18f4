// The level controller's run: how a run starts, the race clock, checkpoints,
// places and stars, with stand-in cars.
#include <cmath>
#include <vector>

#include "level/CameraController.h"
#include "level/CustomDistanceToGround.h"
#include "tests/level/LevelFixture.h"
#include "vehicles/CarFlips.h"

namespace leveltest {
namespace {

using Controller = LevelFixture;

// The one input a case holds down during its run. None holds nothing, so such a case can start
// only by the countdown.
enum class Pedal { None, Gas, Brake, FlipForward, FlipBackward };

struct StartCase {
    const char* what;
    bool racing;
    bool countdown;
    Pedal pedal;
    // Game time played after the input is set, in 60 frames a second: 0.05 is 3 frames, 2.9 is
    // 174, and 3.1 is 186. The last two bracket a countdown of 3 seconds.
    double seconds;
    GameState expected;
};

TEST_F(Controller, StartsOnTheCountdownOrOnTheFirstPedalOrFlip) {
    const StartCase cases[] = {
        {"no input waits", false, false, Pedal::None, 2.0, GameState::NotStarted},
        {"gas starts", false, false, Pedal::Gas, 0.05, GameState::Running},
        {"brake starts", false, false, Pedal::Brake, 0.05, GameState::Running},
        {"flip forward starts", false, false, Pedal::FlipForward, 0.05, GameState::Running},
        {"flip backward starts", false, false, Pedal::FlipBackward, 0.05, GameState::Running},
        {"countdown level ignores gas", false, true, Pedal::Gas, 2.9, GameState::NotStarted},
        {"countdown level starts at its end", false, true, Pedal::None, 3.1, GameState::Running},
        {"racing level ignores gas", true, false, Pedal::Gas, 2.9, GameState::NotStarted},
        {"racing level counts down", true, false, Pedal::None, 3.1, GameState::Running},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting comes first because it builds a new root with new metadata. Flags written to
        // `meta` before this call would go down with the old root.
        NewRun();
        meta->IsRacingLevel = c.racing;
        meta->ShouldUseCoundown = c.countdown;
        Car(true);
        Prepare();
        EXPECT_EQ(level->gameState, GameState::NotStarted);
        Hold(c.pedal == Pedal::Gas, c.pedal == Pedal::Brake, c.pedal == Pedal::FlipForward,
             c.pedal == Pedal::FlipBackward);
        Seconds(c.seconds);
        EXPECT_EQ(level->gameState, c.expected);
        // A run that has not started must leave its clock at zero, however long the player waited
        // or held the gas.
        if (c.expected == GameState::NotStarted) {
            EXPECT_EQ(level->GameTime, 0.0f);
        }
        // The input state is static and outlives the level, so a pedal still held here would reach
        // the frames of the next case.
        InputController::ResetInput();
    }
}

TEST_F(Controller, ASecondCountdownReplacesTheFirst) {
    meta->ShouldUseCoundown = true;
    int starts = 0;
    auto counting = level->OnGameStarted.Add([&] { ++starts; });
    Car(true);
    Prepare();
    Seconds(1.0);
    level->StartCountdown();  // e.g. the level prepared once more
    // Now 3.5 s have passed since the first countdown began but 2.5 s since the second. A first
    // countdown still alive would have started the run by this point.
    Seconds(2.5);
    EXPECT_EQ(level->gameState, GameState::NotStarted) << "the first countdown must not start the run";
    EXPECT_TRUE(level->IsCountdownOn());
    Seconds(0.7);
    EXPECT_EQ(level->gameState, GameState::Running);
    EXPECT_FALSE(level->IsCountdownOn());
    // With 0.7 s more the second countdown reached 3.2 s and started the run. These extra seconds
    // give a leftover countdown time to raise the start event again, which the count of 1 rules
    // out.
    Seconds(3.0);
    EXPECT_EQ(starts, 1);
}

// The player dies 1 s into the countdown, and the clock then goes on to 4 s, past the countdown's
// end. The run must stay over with its clock at zero instead of switching to Running.
TEST_F(Controller, ACountdownEndingAfterADeathDoesNotRestartTheRun) {
    meta->IsRacingLevel = true;
    Car(true);
    Prepare();
    Seconds(1.0);
    level->SetPlayerDead(FailReason::KillZoned);
    Seconds(3.0);
    EXPECT_EQ(level->gameState, GameState::GameOver);
    EXPECT_EQ(level->GameTime, 0.0f);
}

TEST_F(Controller, ResetStopsTheCountdown) {
    meta->ShouldUseCoundown = true;
    Car(true);
    Prepare();
    Seconds(1.0);
    // The reset comes with 2 s of the countdown left. The 3 s that follow would be enough for it
    // to fire and lift the state out of Null.
    level->ResetData();
    Seconds(3.0);
    EXPECT_EQ(level->gameState, GameState::Null);
    EXPECT_FALSE(level->IsCountdownOn());
}

struct ReviveCase {
    bool racing;
    GameState afterRevive;
    GameResult resultAfterRevive;
    // GameTime after 2 s of running, 1 s dead and 1 s after the checkpoint press. A revived run
    // counts 2 + 1 = 3, while a race stays over at 2.
    float clockAtEnd;
};

TEST_F(Controller, DeathThenCheckpointReviveKeepsTheClockExceptInRaces) {
    const ReviveCase cases[] = {
        {false, GameState::Running, GameResult::Tie, 3.0f},
        {true, GameState::GameOver, GameResult::Defeat, 2.0f},
    };
    for (const ReviveCase& c : cases) {
        SCOPED_TRACE(c.racing ? "racing level" : "checkpoint level");
        NewRun();
        meta->IsRacingLevel = c.racing;
        Car(true);
        Prepare();
        Run();
        Seconds(2.0);
        level->SetPlayerDead(FailReason::Spikes);
        EXPECT_EQ(level->gameState, GameState::GameOver);
        EXPECT_EQ(level->gameResult, GameResult::Defeat);
        EXPECT_EQ(level->failReason, FailReason::Spikes);
        EXPECT_EQ(level->StarResult, 0);
        Seconds(1.0);  // the clock stands while the run is over
        // In a race this call must change nothing: the state stays GameOver and the result Defeat.
        // On a checkpoint level it takes the defeat back to Tie and lets the run go on.
        level->SetCheckpointPressed();
        EXPECT_EQ(level->gameState, c.afterRevive);
        EXPECT_EQ(level->gameResult, c.resultAfterRevive);
        EXPECT_EQ(level->HasUsedCheckpoint, !c.racing);
        Seconds(1.0);
        EXPECT_NEAR(level->GameTime, c.clockAtEnd, 1e-3);
    }
}

TEST_F(Controller, ReviveRaisesBothCheckpointEventsInOrder) {
    std::vector<int> order;
    auto before = level->OnBeforeCheckpointActivated.Add([&] { order.push_back(1); });
    auto after = level->OnCheckpointActivated.Add([&] { order.push_back(2); });
    Car(true);
    Prepare();
    Run();
    level->SetPlayerDead(FailReason::Crash);
    level->SetCheckpointPressed();
    // Comparing the whole list checks the order and also that neither event is raised twice.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Controller, APausedFrameCountsNoTimeAndNoRate) {
    Car(true);
    Prepare();
    Run();
    Seconds(1.0);
    const float clock = level->GameTime;
    const float rate = level->CurrentAvgFPS;
    EXPECT_NEAR(rate, 60.0f, 0.5f);
    // With a time scale of 0 frames still tick but carry no game time. A frame rate worked out
    // from such a frame would divide by zero, so the controller has to keep its last value, which
    // is why the rate is compared exactly.
    engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(level->GameTime, clock);
    EXPECT_TRUE(std::isfinite(level->CurrentAvgFPS));
    EXPECT_EQ(level->CurrentAvgFPS, rate);
}

// The run's clock stops at 1 s with the victory, while the ghost's clock takes in the 2 s after it
// and reads 3.
TEST_F(Controller, VictoryKeepsTheGhostClockGoing) {
    Car(true);
    Prepare();
    Run();
    Seconds(1.0);
    level->SetGameFinished(GameResult::Victory);
    Seconds(2.0);
    EXPECT_NEAR(level->GameTime, 1.0f, 1e-3);
    EXPECT_NEAR(level->GhostTime(), 3.0f, 1e-3);
}

struct CheckpointCase {
    float x;
    int index;
};

TEST_F(Controller, CheckpointIndexIsTheOrderInXOfTheCheckpointWithin10) {
    // Asking before there are checkpoints also shows that an empty answer is not kept: the ones
    // added next must be found.
    EXPECT_EQ(level->GetCheckpointIndex({50, 0, 0}), LevelController::NoCheckpoint);  // a level without any
    // Added out of order on purpose. Sorted by x they are 30, 60 and 100, giving the indices 0, 1
    // and 2 whatever the order of creation.
    for (float x : {100.0f, 30.0f, 60.0f}) AddCheckpoint(x);
    const CheckpointCase cases[] = {
        {30, 0},
        {39.9f, 0},
        {69.9f, 1},
        {90.1f, 2},
        {110, LevelController::NoCheckpoint},
        {-5, LevelController::NoCheckpoint},
    };
    for (const CheckpointCase& c : cases) {
        SCOPED_TRACE(c.x);
        // Height and lane are off by 1 and 7 to show that x alone decides. For x = 39.9 the full
        // distance to the checkpoint at 30 would be about 12.2, beyond the reach, yet the index is
        // 0. At 110 the gap is exactly 10 and no longer counts.
        EXPECT_EQ(level->GetCheckpointIndex({c.x, 3, 7}), c.index);
    }
    level->SetCheckointReachedForAnalytics({60, 0, 0});
    // x = 61 falls to the same checkpoint as 60, so index 1 is not listed twice. The list keeps
    // the order of arrival, hence 1 before 0.
    level->SetCheckointReachedForAnalytics({61, 0, 0});
    level->SetCheckointReachedForAnalytics({30, 0, 0});
    EXPECT_EQ(level->CheckpointsReached(), (std::vector<int>{1, 0}));
}

struct Opponent {
    float x;
    bool inGoal;
};
struct PlaceCase {
    const char* what;
    float playerX;
    bool playerInGoal;
    std::vector<Opponent> opponents;
    // One plus the opponents that count as ahead. An opponent in the goal beats a player still
    // driving, even from x = 120 against 150. With both in, the smaller distance to the goal at x
    // = 200 wins: 1 for the player against 3.
    int place;
};

TEST_F(Controller, PlayerPlaceCountsOpponentsAheadButNotTies) {
    meta->IsRacingLevel = true;
    const PlaceCase cases[] = {
        {"alone", 100, false, {}, 1},
        {"one ahead, one behind", 100, false, {{150, false}, {50, false}}, 2},
        {"a tie is not ahead", 100, false, {{100, false}, {100, false}}, 1},
        {"all ahead", 10, false, {{20, false}, {30, false}, {40, false}}, 4},
        {"in the goal counts even when behind", 150, false, {{120, true}}, 2},
        {"both in the goal: by distance", 201, true, {{203, true}}, 1},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        meta->IsRacingLevel = true;
        CarController* player = Car(true, c.playerX);
        player->IsGoalReached = c.playerInGoal;
        for (const Opponent& o : c.opponents) Car(false, o.x, 3)->IsGoalReached = o.inGoal;
        Prepare();
        EXPECT_EQ(level->PlayerPositionInRacingLevel(), c.place);
    }
}

TEST_F(Controller, CarPlacesSkipTheSameDriverAndDeadDrivers) {
    meta->IsRacingLevel = true;
    // Places compare drivers by DriverID, so the cars get different IDs here. With a shared ID one
    // car would be skipped as being the other's own.
    auto driver = [](int id) {
        auto d = std::make_shared<DriverDataSO>();
        d->DriverID = id;
        return engine::AssetRef<DriverDataSO>(d);
    };
    CarController* player = Car(true, 100);
    player->driverData = driver(0);
    CarController* ahead = Car(false, 150, 3);
    ahead->driverData = driver(1);
    CarController* deadAhead = Car(false, 160, 6);
    deadAhead->driverData = driver(2);
    deadAhead->IsAlive = false;
    CarController* behind = Car(false, 50, 9);
    behind->driverData = driver(3);
    Prepare();
    // The car at 150 is ahead of the player and the dead one at 160 is not counted, which gives 2.
    // The car at 50 has the player and the one at 150 before it, which gives 3.
    EXPECT_EQ(level->GetCarPositionInRacingLevel(player), 2);
    EXPECT_EQ(level->GetCarPositionInRacingLevel(behind), 3);
    EXPECT_EQ(level->GetNamesOfPlayersNotFinished().size(), 2u);
}

// The endless road sets each new car on its respawn, while the wreck is still there, and again at its start.
TEST_F(Controller, ACarSetAgainIsListedOnceAndANewCarTakesThePlaceOfOneGone) {
    meta->IsRacingLevel = true;
    Car(false, 150, 3);
    CarController* player = Car(true, 100);
    for (int life = 0; life < 6; ++life) {
        SCOPED_TRACE(life);
        // This registers the new car while the old one still exists, so the list must grow to
        // three here on the first pass. On later passes the new car takes the entry left by a
        // destroyed one; otherwise six lives would leave eight entries.
        CarController* next = Car(true, 100);
        engine::World::Current().Destroy(&player->gameObject());
        Frames(1);
        // The second registration of the same car, after a frame in which the old one went away.
        // It must neither add an entry nor move the car into the freed one as a duplicate.
        level->SetCar(next);
        player = next;
        EXPECT_EQ(level->AllCarsIncludingPlayer().size(), 3u) << "the opponent, the new car and the wreck's place";
    }
    Prepare();
    EXPECT_EQ(level->GetCarPositionInRacingLevel(player), 2) << "behind the opponent, counted once";
}

struct StarCase {
    float time;
    int coins;
    // Coins earned by flips, written to BackflipsDone. They are kept apart from the picked-up
    // coins that the coin star asks for.
    int flipCoins;
    int stars;
};

TEST_F(Controller, StarsForFinishingBeatingTheTargetAndTakingEveryCoin) {
    const StarCase cases[] = {
        {30.0f, 20, 0, 3},   // at the target time counts
        {30.01f, 19, 0, 1},  // past it, a coin short
        {29.0f, 19, 50, 2},  // flip coins do not make up for picked-up coins
        {31.0f, 20, 0, 2},  {10.0f, 25, 0, 3},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.time);
        NewRun();
        CarController* player = Car(true);
        Prepare();
        level->targetTimeInLevel = 30;
        level->totalCoinsInLevel = 20;
        Run();
        // The clock is set by hand and no frame runs before the goal, so the target of 30 s is met
        // exactly. A single frame in between would push the time past it and lose the star.
        level->GameTime = c.time;
        level->CoinsCollected = c.coins;
        level->BackflipsDone = c.flipCoins;
        level->SetGoalReached(player, false);
        EXPECT_EQ(level->StarResult, c.stars);
        EXPECT_EQ(level->gameState, GameState::GameOver);
        EXPECT_EQ(level->gameResult, GameResult::Victory);
        EXPECT_TRUE(level->IsGoalReached);
    }
}

TEST_F(Controller, OpponentsAtThePlainGoalChangeNothing) {
    Car(true);
    CarController* opponent = Car(false, 0, 3);
    Prepare();
    Run();
    level->SetGoalReached(opponent, false);
    EXPECT_EQ(level->gameState, GameState::Running);
    // Arrivals are counted in races only, so the counter stays at zero on a plain level.
    EXPECT_EQ(level->OpponentsInGoal, 0);
}

TEST_F(Controller, RaceStarsAreThreeLessTheOpponentsAlreadyIn) {
    meta->IsRacingLevel = true;
    // Stops at two opponents, giving 3, 2 and 1 stars. A third arrival would already end the race
    // as a defeat before the player gets in.
    for (int before = 0; before < 3; ++before) {
        SCOPED_TRACE(before);
        NewRun();
        meta->IsRacingLevel = true;
        CarController* player = Car(true);
        std::vector<CarController*> opponents;
        for (int i = 0; i < 3; ++i) opponents.push_back(Car(false, 0, 3.0f * (i + 1)));
        Prepare();
        Run();
        for (int i = 0; i < before; ++i) level->SetGoalReached(opponents[static_cast<std::size_t>(i)], false);
        level->SetGoalReached(player, false);
        EXPECT_EQ(level->gameResult, GameResult::Victory);
        EXPECT_EQ(level->StarResult, 3 - before);
    }
}

TEST_F(Controller, ARaceIsLostOnceWhenTheThirdOpponentIsIn) {
    meta->IsRacingLevel = true;
    CarController* player = Car(true);
    std::vector<CarController*> opponents;
    for (int i = 0; i < 4; ++i) opponents.push_back(Car(false, 0, 3.0f * (i + 1)));
    Prepare();
    Run();
    int finishes = 0;
    // Counts how often the race ends, so that the fourth arrival can be told apart from a second
    // defeat, which would leave state and result looking the same.
    auto counting = level->OnGameFinished.Add([&] { ++finishes; });
    for (int i = 0; i < 2; ++i) level->SetGoalReached(opponents[static_cast<std::size_t>(i)], false);
    EXPECT_EQ(level->gameState, GameState::Running);
    level->SetGoalReached(opponents[2], false);
    EXPECT_EQ(level->gameState, GameState::GameOver);
    EXPECT_EQ(level->gameResult, GameResult::Defeat);
    EXPECT_EQ(level->StarResult, 0);
    // Losing the race also marks the player's car as dead, although nothing hit it.
    EXPECT_FALSE(player->IsAlive);
    // A later arrival takes its place but does not end the race again.
    level->SetGoalReached(opponents[3], false);
    EXPECT_EQ(level->OpponentsInGoal, 4);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(level->gameResult, GameResult::Defeat);
}

TEST_F(Controller, DeathsAfterTheEndAreIgnored) {
    CarController* opponent = Car(false, 0, 3);
    Car(true);
    Prepare();
    Run();
    level->SetGameFinished(GameResult::Victory);
    level->SetPlayerDead(FailReason::Lava);
    level->SetNonPlayerCarDead(opponent);
    EXPECT_EQ(level->gameResult, GameResult::Victory);
    // Crash is what the field reads when no death was recorded in this run. Lava here would mean
    // the late death had gone through even though the result stayed Victory.
    EXPECT_EQ(level->failReason, FailReason::Crash);
}

TEST_F(Controller, FlipsPayCoinsByTheirRankInTheJump) {
    Car(true);
    Prepare();
    Run();
    int coinEvents = 0;
    auto counting = level->OnCoinCollected.Add([&] { ++coinEvents; });
    level->OnFlipDone(true, 1);
    level->OnFlipDone(true, 2);
    level->OnFlipDone(false, 4);
    level->SetCoinCollected();
    // Despite their names these two totals hold coins, not numbers of flips: each flip adds the
    // reward for its rank in the jump.
    EXPECT_EQ(level->BackflipsDone, CarFlips::GetCoinRewardFromFlip(1) + CarFlips::GetCoinRewardFromFlip(2));
    EXPECT_EQ(level->FrontflipsDone, CarFlips::GetCoinRewardFromFlip(4));
    EXPECT_EQ(level->CoinsCollected, 1);
    EXPECT_EQ(level->CoinsCombined(), 1 + level->BackflipsDone + level->FrontflipsDone);
    // Three flips and one picked-up coin: a flip raises the coin event once, however many coins it
    // pays.
    EXPECT_EQ(coinEvents, 4);
}

TEST_F(Controller, MetadataDecidesSpeedLimitAndCountdown) {
    EXPECT_FLOAT_EQ(level->MaxSpeed(), 250.0f);
    // A limit this low is ignored and the standard 250 stays, while 120 below is taken as it is.
    meta->SpeedLimit = 5;
    EXPECT_FLOAT_EQ(level->MaxSpeed(), 250.0f);
    meta->SpeedLimit = 120;
    EXPECT_FLOAT_EQ(level->MaxSpeed(), 120.0f);
    EXPECT_FALSE(level->ShouldUseCountdown());
    meta->IsRacingLevel = true;
    EXPECT_TRUE(level->ShouldUseCountdown());
    EXPECT_EQ(level->LevelTransform(), root);
}

TEST_F(Controller, ALevelRootCanSetTheCameraGroundDistance) {
    // The camera hangs outside the level root, so it survives NewRun and carries its distance from
    // one level to the next.
    CameraController* camera = engine::GameObject::Create("Camera")->AddComponent<CameraController>();
    const float standard = camera->minDistanceToGround;
    // The custom level comes first, so the second pass shows that a level without its own distance
    // brings the standard back.
    for (float custom : {2.5f, 0.0f}) {
        SCOPED_TRACE(custom);
        NewRun();
        if (custom > 0) root->AddComponent<CustomDistanceToGround>()->DistanceToGround = custom;
        // Puts a different value in place first, so the check passes only if starting the level
        // writes the distance itself.
        camera->minDistanceToGround = 7;
        Car(true);
        Prepare();
        EXPECT_FLOAT_EQ(camera->minDistanceToGround, custom > 0 ? custom : standard);
    }
}

TEST_F(Controller, ResetForgetsTheRunAndTheLevelRoot) {
    Car(true);
    Car(false, 0, 3);
    Prepare();
    Run();
    level->SetCoinCollected();
    Seconds(1.0);
    int resets = 0;
    auto counting = level->OnDataReset.Add([&] { ++resets; });
    level->ResetData();
    EXPECT_EQ(level->gameState, GameState::Null);
    EXPECT_EQ(level->gameResult, GameResult::Tie);
    EXPECT_EQ(level->GameTime, 0.0f);
    EXPECT_EQ(level->CoinsCollected, 0);
    EXPECT_FALSE(level->PlayerCar);
    EXPECT_TRUE(level->EnemyCars().empty());
    EXPECT_EQ(resets, 1);
    // The root is switched off at once but destroyed later, so it can still be read here. After
    // the next frame the pointer is dead, and the controller falls back to its own object as the
    // level's.
    EXPECT_FALSE(root->ActiveSelf());
    Frames(1);
    EXPECT_EQ(level->LevelTransform(), &level->gameObject());
}

TEST_F(Controller, TheMetadataIsLookedUpOnceAndAgainOnlyWhenItsObjectIsGone) {
    // Reads through a const reference to take the const way to the metadata; the non-const one is
    // checked against the same object further down.
    const LevelController& reader = *level;
    ASSERT_EQ(reader.MetaData(), meta);
    // A second metadata that appears later is not what the level reads: the first is kept.
    engine::GameObject* other = engine::GameObject::Create("Other");
    LevelMetaData* second = other->AddComponent<LevelMetaData>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.MetaData(), meta);
    EXPECT_EQ(level->MetaData(), meta);
    // Once the level's root is gone, the next read finds the one that is left.
    world->DestroyImmediate(root);
    // `meta` was destroyed with the root, so the answer may be compared only with the second one,
    // which sits on an object of its own.
    EXPECT_EQ(reader.MetaData(), second);
}

}  // namespace
}  // namespace leveltest
