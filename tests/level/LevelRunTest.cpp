// Whole levels over the game's real scenes: every level of the table loads
// and registers its cars, spawn points make exactly the cars they should, and
// the end of a run decides records and pays rewards by mode.
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/SceneController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/io/TempDataFolder.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "garage/TestDrive.h"
#include "level/CarSpot.h"
#include "level/Goal.h"
#include "level/LevelController.h"
#include "level/LevelMetaData.h"
#include "level/LevelPath.h"
#include "level_objects/StartImmediately.h"
#include "support/StartedGame.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/CarController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/InputController.h"
#include "vehicles/TrackDataManager.h"

namespace leveltest {
namespace {

// The StartedGame base is constructed before this constructor's body runs, so the singletons read
// there already exist. The two pointers are borrowed, and the fixture frees neither.
class LevelRun : public ::testing::Test, protected test_support::StartedGame {
protected:
    LevelRun() {
        level = LevelController::Instance;
        profile = PlayfabDataManager::Instance;
    }
    /// Loads a level by its global order number and waits for its player car.
    void Load(int gon) {
        // The wait ends as soon as the player car exists and the state is NotStarted, or after 120
        // frames. Just the car is asserted, so a level that has already gone on to Running uses up
        // the wait and still passes.
        GameManager::Instance->LoadLevel(gon);
        for (int i = 0; i < 120 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) Frames(1);
        ASSERT_TRUE(level->PlayerCar) << "level " << gon;
    }
    int CarsIn(const engine::GameObject& parent) const {
        std::vector<CarController*> cars;
        parent.GetComponentsInChildren(cars, true);
        return static_cast<int>(cars.size());
    }

    // Engine force the car's template carries, used as the expected value where a spot leaves the
    // force alone. The pointer is read straight after the request, so the callback has to run
    // during the call; with no template the result is -1.
    float TemplateForce(Car car) {
        engine::Template* carTemplate = nullptr;
        GameData::Instance->GetCarTemplateAsync(car, [&](engine::Template* t) { carTemplate = t; });
        return carTemplate ? carTemplate->Root()->GetComponentInChildren<CarController>(true)->EngineForce : -1;
    }

    LevelController* level = nullptr;
    PlayfabDataManager* profile = nullptr;
};

// Loads the table's levels one after another in the same game, so a level also has to come up
// properly after the one before it. Each is compared with its table row, then added to the tallies
// that are checked after the loop.
TEST_F(LevelRun, EveryLevelOfTheTableLoadsWithItsCarsPathAndGoal) {
    const LevelDataManager& table = *LevelDataManager::Instance;
    // The level count is fixed here on purpose of comparison: a table with a level more or less
    // stops the test before any loading.
    ASSERT_EQ(table.NumberOfLevels(), 49);
    // These count levels, not objects. They keep the per-level checks from passing emptily:
    // without a single racing, curved or checkpoint level in the table, the final expectations
    // fail.
    int racing = 0, curved = 0, countdown = 0, withCheckpoints = 0;
    for (int gon = 0; gon < table.NumberOfLevels(); ++gon) {
        SCOPED_TRACE(gon);
        const LevelData& row = *table.GetLevelData(gon);
        Load(gon);
        const LevelMetaData* meta = level->MetaData();
        ASSERT_NE(meta, nullptr);
        // The scene's own metadata and the table both state these values, so a change to one has
        // to be made in the other as well.
        EXPECT_EQ(meta->IsRacingLevel, row.IsRacingLevel);
        EXPECT_EQ(meta->IsTrainRacing, row.IsTrainRacing);
        EXPECT_FLOAT_EQ(meta->TargetTime, row.TargetTime);
        EXPECT_FLOAT_EQ(level->targetTimeInLevel, row.TargetTime);
        EXPECT_EQ(level->totalCoinsInLevel, row.NumberOfCoins);
        EXPECT_EQ(level->currentGlobalOrderNumber, gon);
        // A level that starts itself is running by the end of its first frame.
        std::vector<StartImmediately*> starters;
        level->LevelTransform()->GetComponentsInChildren(starters, true);
        EXPECT_EQ(level->gameState, starters.empty() ? GameState::NotStarted : GameState::Running);
        EXPECT_FALSE(SceneController::Instance->IsLoadingScreenActive());

        // One player car; the opponents of a race are in before the countdown ends.
        engine::GameObject& root = *level->LevelTransform();
        int players = 0;
        std::vector<CarController*> cars;
        root.GetComponentsInChildren(cars, true);
        for (const CarController* car : cars) players += car->IsPlayer ? 1 : 0;
        EXPECT_EQ(players, 1);
        // The player is counted before these two frames and the opponents after them, because the
        // opponents may still be spawning when Load returns.
        Frames(2);
        // The race opponents are in on racing levels only; chase and police cars may be anywhere.
        int opponents = 0;
        for (const auto& enemy : level->EnemyCars()) {
            // An entry may be empty, or be a car without an AI component; both count as no
            // opponent instead of being dereferenced.
            const AiCarBahaviour* ai = enemy ? enemy->aiCarBahaviour.Get() : nullptr;
            opponents += ai && ai->BehaviourType == AiCarBahaviour::AiCarBehaviourType::RaceOpponent ? 1 : 0;
        }
        EXPECT_EQ(opponents, row.IsRacingLevel ? 3 : 0);
        // Together with the count above, this says that the enemy list of a race holds its three
        // opponents and nothing else. Other levels may list further cars, so their size is left
        // open.
        if (row.IsRacingLevel) {
            EXPECT_EQ(level->EnemyCars().size(), 3u);
        }

        const LevelPath* path = LevelPath::Instance;
        ASSERT_NE(path, nullptr);
        ASSERT_TRUE(path->start && path->goal);
        EXPECT_TRUE(path->goal->CompareTag("goal"));
        // The goal needs both its tag and a trigger collider; a solid collider fails the check.
        const engine::Collider* trigger = path->goal->GetComponent<engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        EXPECT_GT(path->GetDistanceToGoal(path->StartPosition()), 100);

        racing += row.IsRacingLevel ? 1 : 0;
        curved += path->IsCurvedLevel() ? 1 : 0;
        // Counts the exceptions, that is levels outside racing that ask for a countdown, which is
        // why the total is expected to be 0.
        countdown += (level->ShouldUseCountdown() && !row.IsRacingLevel) ? 1 : 0;
        std::vector<engine::GameObject*> checkpoints;
        engine::GameObject::FindGameObjectsWithTag("checkpoint", checkpoints);
        withCheckpoints += checkpoints.empty() ? 0 : 1;
    }
    EXPECT_GE(racing, 1);
    EXPECT_GE(curved, 1);
    EXPECT_EQ(countdown, 0) << "only races count down";
    EXPECT_GE(withCheckpoints, 1);
}

// Relies on level 4 being a race; if the table is reordered, this number has to follow.
TEST_F(LevelRun, ARacingLevelCountsDownWithItsOpponents) {
    Load(4);
    Frames(2);
    EXPECT_TRUE(level->IsCountdownOn());
    EXPECT_EQ(level->EnemyCars().size(), 3u);
    for (const auto& car : level->EnemyCars()) {
        EXPECT_FALSE(car->IsPlayer);
        EXPECT_FALSE(car->PlayerName.empty());
    }
    // Gas is held through the countdown to show that input cannot start a race early. 62 frames
    // after loading the state is still NotStarted, and 202 frames after loading the race must be
    // running.
    InputController::SetGasInput(true);
    Frames(60);
    EXPECT_EQ(level->gameState, GameState::NotStarted);
    Frames(140);
    EXPECT_EQ(level->gameState, GameState::Running);
}

// The first three values after the label are set up before the check, and the last three are the
// flags expected from it.
struct RecordCase {
    const char* what;
    float saved;  // 0: no saved time
    bool ghostFound;
    float time;
    bool newRecord;
    bool saveGhost;
    bool firstCompletion;
};

// Sets the saved time, the ghost flag and the run's time by hand, then asks the controller to
// judge them. The level is loaded once, so every row has to set all three inputs itself. With 40
// saved, 39 is a record while 40 and 41 are not; the ghost is still to be saved at 41 if its file
// is missing.
TEST_F(LevelRun, NewRecordOnlyForABetterTimeAndALostGhostIsWrittenAgain) {
    Load(0);
    // The base scene's manager is the single instance; a later one would not be asked.
    TrackDataManager* ghosts = TrackDataManager::Instance;
    ASSERT_NE(ghosts, nullptr);
    const RecordCase cases[] = {
        {"first completion", 0, false, 30, true, true, true},
        {"better time", 40, true, 39, true, true, false},
        {"slower time", 40, true, 41, false, false, false},
        {"equal time", 40, true, 40, false, false, false},
        {"slower time, ghost file missing", 40, false, 41, false, true, false},
    };
    // The profile stores levels under the table's index written as text, which is looked up here
    // instead of assuming it equals the order number.
    const std::string key = std::to_string(LevelDataManager::Instance->GetIndex(0));
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.saved > 0) {
            profile->PlayerData.LevelData[key] = Level{2, c.saved, {}};
        } else {
            // No saved time means no entry at all, so the entry is removed instead of being stored
            // with time 0.
            profile->PlayerData.LevelData.erase(key);
        }
        ghosts->GhostDriveFound = c.ghostFound;
        level->GameTime = c.time;
        level->CheckForRecordTime(false);
        EXPECT_EQ(level->WasNewRecord, c.newRecord);
        EXPECT_EQ(level->ShouldSaveGhost, c.saveGhost);
        EXPECT_EQ(level->WasFirstCompletion, c.firstCompletion);
        // A first drive needs both the saved time and the ghost to be absent. The last row lacks
        // its ghost but has 40 saved, so it is not one.
        EXPECT_EQ(level->WasFirstDrive, c.saved == 0 && !c.ghostFound);
    }
}

enum class Mode { Campaign, Cup, Event, Endless };
// The inputs come first, then what is expected. The paid amounts are differences over one run,
// while savedTime is what the profile holds afterwards. Stars of -1 leave the star result
// unchecked.
struct RewardCase {
    const char* what;
    Mode mode;
    GameResult result;
    float time;
    int coins;
    int flipCoins;
    // what the run pays and leaves
    int xp;
    int coinsPaid;
    int gemsPaid;
    int stars;
    float savedTime;
};

// The rows build on each other, because the profile is kept while the level is reloaded, so their
// order matters. With a target of 100 the first win saves 95, the run of 99 leaves that standing,
// and the record of 93 replaces it. The first win pays 800 experience and the gems; later campaign
// wins pay 80 if they bring coins or a record, and nothing otherwise.
TEST_F(LevelRun, RewardsByModeAndResult) {
    const int gems = LevelDataManager::Instance->GetGemReward(0);
    // With a reward of 0 the first row could not tell paid gems from unpaid ones.
    ASSERT_GT(gems, 0);
    // Times about the level's time to beat, whatever the table sets it to.
    const float target = LevelDataManager::Instance->GetLevelData(0)->TargetTime;
    // Keeps the derived times positive: the smallest is the target minus 7. A lower time is
    // better, so record beats first, and first beats slower, all three within the target.
    ASSERT_GT(target, 10.0f);
    const float first = target - 5, slower = target - 1, record = target - 7;
    // The stars follow time and coins: in time with 12 coins gives 3, in time without coins gives
    // 2, and one second late without them gives 1. The four flip coins of that late row are paid
    // out but add no star. A cup run pays 3 + 2 = 5 coins and leaves the saved time alone.
    const RewardCase cases[] = {
        {"first win with three stars", Mode::Campaign, GameResult::Victory, first, 12, 0, 800, 12, gems, 3, first},
        {"the same again, slower, nothing new", Mode::Campaign, GameResult::Victory, slower, 12, 0, 80, 12, 0, 3,
         first},
        {"slower, no coins: nothing credited", Mode::Campaign, GameResult::Victory, slower, 0, 0, 0, 0, 0, 2, first},
        {"flip coins alone make a change", Mode::Campaign, GameResult::Victory, target + 1, 0, 4, 80, 4, 0, 1, first},
        {"a record pays experience", Mode::Campaign, GameResult::Victory, record, 0, 0, 80, 0, 0, 2, record},
        {"defeat pays nothing", Mode::Campaign, GameResult::Defeat, 10, 12, 5, 0, 0, 0, 0, record},
        {"cup", Mode::Cup, GameResult::Victory, 30, 3, 2, 80, 5, 0, -1, record},
        {"event", Mode::Event, GameResult::Victory, 30, 3, 2, 0, 0, 0, -1, record},
        {"endless", Mode::Endless, GameResult::Victory, 30, 3, 2, 0, 0, 0, -1, record},
    };
    const std::string key = std::to_string(LevelDataManager::Instance->GetIndex(0));
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager& game = *GameManager::Instance;
        // The previous row's mode is cleared before loading, so the level loads as a plain
        // campaign level; the row's own mode is set afterwards, before the run starts.
        game.IsCup = game.IsEvent = game.IsEndless = false;
        Load(0);
        game.IsCup = c.mode == Mode::Cup;
        game.IsEvent = c.mode == Mode::Event;
        game.IsEndless = c.mode == Mode::Endless;
        // Balances carry over from row to row, so they are noted here and just the differences are
        // compared.
        const int xp = profile->XP(), coins = profile->Coins(), wallet = profile->Gems();
        level->StartImmediately();
        // Set after the start, with no frame run before the finish, so the clock does not add to
        // the chosen time.
        level->GameTime = c.time;
        level->CoinsCollected = c.coins;
        level->FrontflipsDone = c.flipCoins;
        // Counts how often the finish is announced; a second announcement in the same run fails
        // the test.
        int finished = 0;
        auto counting = level->OnGameFinished.Add([&] { ++finished; });
        // Campaign runs end the way play ends them, at the goal or by the player's death, so those
        // paths are covered too. The other modes are finished directly with their result.
        if (c.mode == Mode::Campaign && c.result == GameResult::Victory) {
            level->SetGoalReached(level->PlayerCar.Get(), false);
        } else if (c.mode == Mode::Campaign) {
            level->SetPlayerDead(FailReason::Crash);
        } else {
            level->SetGameFinished(c.result);
        }
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(level->gameState, GameState::GameOver);
        EXPECT_EQ(level->gameResult, c.result);
        EXPECT_EQ(profile->XP() - xp, c.xp);
        EXPECT_EQ(profile->Coins() - coins, c.coinsPaid);
        EXPECT_EQ(profile->Gems() - wallet, c.gemsPaid);
        if (c.stars >= 0) {
            EXPECT_EQ(level->StarResult, c.stars);
        }
        EXPECT_EQ(level->GemBonusFromLevel, c.gemsPaid);
        EXPECT_FLOAT_EQ(profile->PlayerData.LevelData[key].time, c.savedTime);
        Frames(2);
    }
}

/// A spot whose set-up fails as often as asked, as a broken car would.
class FailingSpot : public CarSpot {
public:
    int failuresLeft = 1;
    int attempts = 0;

protected:
    void ConfigureCar(engine::GameObject& root, CarController& car, Car model) override {
        // Counted before the throw, so failed attempts are included. The base set-up is skipped on
        // a failure, which leaves that car unconfigured.
        ++attempts;
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("broken car");
        }
        CarSpot::ConfigureCar(root, car, model);
    }
};

// A spot tries at most twice. With no failure there is 1 attempt and 1 car; with one failure, 2
// attempts and still 1 car, so the half-made first car must be gone; with two failures, 2 attempts
// and no car.
TEST_F(LevelRun, ASpawnRetriedAfterAFailureLeavesExactlyOneCar) {
    for (int failures : {0, 1, 2}) {
        SCOPED_TRACE(failures);
        Load(0);
        // The level may have enemies of its own, so the check below looks at the increase over
        // this number.
        const std::size_t opponentsBefore = level->EnemyCars().size();
        engine::GameObject* parent = engine::GameObject::Create("Spots");
        engine::GameObject* spotObject = engine::GameObject::Create("Spot");
        // The created car becomes a sibling of the spot, not its child, so the cars are counted
        // from this shared parent.
        spotObject->transform().SetParent(&parent->transform());
        engine::GameObject::Create("Placeholder")->transform().SetParent(&spotObject->transform());
        FailingSpot* spot = spotObject->AddComponent<FailingSpot>();
        spot->IsPlayerCar = false;
        // The spot spawns during the frames that follow, which leaves room to configure it after
        // it was added. The log capture also has to exist before those frames to see the
        // exception.
        spot->failuresLeft = failures;
        engine::LogCapture log;
        Frames(10);
        EXPECT_EQ(spot->attempts, failures == 0 ? 1 : 2);
        EXPECT_EQ(CarsIn(*parent), failures < 2 ? 1 : 0);
        EXPECT_EQ(level->EnemyCars().size() - opponentsBefore, failures < 2 ? 1u : 0u);
        EXPECT_EQ(log.Contains("EXCEPTION: broken car"), failures > 0);
        // Holds for all three rows, including the one where both attempts fail and no car takes
        // the placeholder's place.
        EXPECT_FALSE(spotObject->transform().GetChild(0)->gameObject().ActiveSelf()) << "the placeholder hides";
    }
}

// For engineForce and maxSpeed, values of 0 or below mean that the spot sets nothing.
struct SpotCase {
    const char* what;
    bool player;
    bool testDrive;
    std::string aiName;
    float engineForce;
    float maxSpeed;
    Car expectedCar;
    std::string expectedName;
    float expectedForce;  // -1: the template's own
};

// Three different cars make the source of the choice visible: Charger is the player's current car,
// Viper the spot's override and Bugatti the test-drive car. An opponent takes the override even
// during a test drive, while the player gets the current car or, in a test drive, the Bugatti.
TEST_F(LevelRun, SpotsChooseModelNameAndTuning) {
    Load(0);
    LocalDataManager::Instance->SetCurrentCar(static_cast<int>(Car::Charger));
    const SpotCase cases[] = {
        {"opponent with its own model and name", false, false, "Aatu", -1, -1, Car::Viper, "Aatu", -1},
        {"opponent without a name", false, false, "", 0, -1, Car::Viper, CarSpot::DefaultAiName, -1},
        {"engine force above 0 replaces", false, false, "X", 1500, 180, Car::Viper, "X", 1500},
        {"opponent keeps its model in a test drive", false, true, "Y", -1, -1, Car::Viper, "Y", -1},
        {"player ignores the override", true, false, "", -1, -1, Car::Charger, "玩家", -1},
        {"player drives the test-drive car", true, true, "", -1, -1, Car::Bugatti, "玩家", -1},
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(c.what);
        // These are static and outlive a row, so both are written for every row.
        TestDrive::IsTestDriving = c.testDrive;
        TestDrive::TestDriveCar = Car::Bugatti;
        engine::GameObject* parent = engine::GameObject::Create("Spots");
        engine::GameObject* spotObject = engine::GameObject::Create("Spot");
        spotObject->transform().SetParent(&parent->transform());
        CarSpot* spot = spotObject->AddComponent<CarSpot>();
        spot->IsPlayerCar = c.player;
        spot->OverrideCar = true;
        spot->OverrideCarType = Car::Viper;
        spot->AiName = c.aiName;
        spot->EngineForce = c.engineForce;
        spot->MaxSpeedKMH = c.maxSpeed;
        spot->TouchKills = !c.player;
        Frames(10);
        ASSERT_NE(spot->CreatedCar(), nullptr);
        CarController* car = spot->CreatedCar()->GetComponentInChildren<CarController>(true);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->CarType, c.expectedCar);
        EXPECT_EQ(car->IsPlayer, c.player);
        EXPECT_EQ(car->PlayerName, c.expectedName);
        // A force of 1500 is expected as given; for -1 and 0 the expected value is read from the
        // template of the car that should have been chosen.
        EXPECT_FLOAT_EQ(car->EngineForce, c.expectedForce > 0 ? c.expectedForce : TemplateForce(c.expectedCar));
        if (c.maxSpeed > 0) {
            EXPECT_FLOAT_EQ(car->MaxSpeedKMH, c.maxSpeed);
        }
        EXPECT_EQ(car->gameObject().Layer(), CarSpot::CarLayer);
        // TouchKills was set to the opposite of player above, and it shows on the car as the
        // "train" tag.
        EXPECT_EQ(car->gameObject().CompareTag("train"), !c.player);
        EXPECT_EQ(spot->CreatedCar()->transform().Parent(), &parent->transform());
        // The spot and its car both hang under this parent, so one call removes them before the
        // next row.
        engine::World::Current().Destroy(parent);
        Frames(1);
    }
}

// Valid indices are shown as given, so engine 5 and paint 2 stay 5 and 2, while -1 for either
// falls back to 0.
TEST_F(LevelRun, ASpotShowsItsEngineAndPaintOnItsCar) {
    Load(0);
    struct Case {
        int engine, paint;
        int shownEngine, shownPaint;
    };
    for (const Case c : {Case{5, 2, 5, 2}, Case{-1, -1, 0, 0}}) {
        SCOPED_TRACE(c.engine);
        engine::GameObject* spotObject = engine::GameObject::Create("Spot");
        CarSpot* spot = spotObject->AddComponent<CarSpot>();
        spot->IsPlayerCar = false;
        spot->OverrideCar = true;
        spot->OverrideCarType = Car::Viper;
        spot->EngineIndex = c.engine;
        spot->PaintIndex = c.paint;
        Frames(10);
        ASSERT_NE(spot->CreatedCar(), nullptr);
        const auto* visuals = spot->CreatedCar()->GetComponentInChildren<CarVisualsController>(true);
        ASSERT_NE(visuals, nullptr);
        EXPECT_EQ(visuals->CarType, Car::Viper);
        EXPECT_EQ(visuals->currentEngine, c.shownEngine);
        EXPECT_EQ(visuals->currentPaintjob, c.shownPaint);
        // Model 5 must be there when engine 5 was asked for and absent when the spot fell back to
        // engine 0.
        EXPECT_EQ(visuals->engineModels.contains(5), c.engine == 5);
        engine::World::Current().Destroy(spotObject);
        Frames(1);
    }
}

}  // namespace
}  // namespace leveltest
