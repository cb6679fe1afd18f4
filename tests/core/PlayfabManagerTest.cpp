// The reward rules of the profile operations, over the game's real scenes
// and catalogues.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "core/CarPartStorageSO.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "services/EventRankManager.h"
#include "support/TestSession.h"

namespace {

// GON 7 of the level table; its stable index differs from its position, as progress keys must show.
constexpr int kGon = 7;
constexpr int kIndex = 10000;
// Item ids, which are what a level's record lists for its three-star cars. The current car is set
// through the Car enum, so the tests also cover the step from one to the other.
constexpr int kCharger = 101;
constexpr int kCamaro = 100;

// Items added to the catalogue for the purchase rules.
constexpr int kCoins2500 = 9001;
constexpr int kGems300 = 9002;
constexpr int kCoins3 = 9003;
constexpr int kGems25 = 9004;
// Not among the items the fixture adds, unlike the four above.
constexpr int kMonsterForKeys = 105;

// Calls the operations of PlayfabManager inside a running game and checks what they leave in the
// profile. The constructor extends the item catalogue, loads the scenes and selects level kGon; a
// test then fills in the run's result or passes arguments, calls one operation and reads wallet,
// experience and records. Operations only mark a save as pending, so Settle has to run before a
// check of IsSavePending can say anything about the latest call. The members depend on their
// order: the data folder comes before the session, and the world and assets are taken from the
// session.
class PlayfabManagerTest : public ::testing::Test {
protected:
    PlayfabManagerTest() {
        std::string error;
        auto storage = assets->Load<CarPartStorageSO>("settings/CarPartStorage", error);
        const std::pair<int, ItemData> extra[] = {{kCoins2500, {ItemType::CarPart, Currency::Coin, 2500}},
                                                  {kGems300, {ItemType::CarPart, Currency::Gem, 300}},
                                                  {kCoins3, {ItemType::CarPart, Currency::Coin, 3}},
                                                  {kGems25, {ItemType::CarPart, Currency::Gem, 25}}};
        for (const auto& [id, item] : extra) {
            // Keys and values are parallel lists, so both must grow together or later ids would
            // meet the wrong item.
            storage->KeysItems.push_back(id);
            storage->ValuesItems.push_back(item);
        }
        // The start-up scene finds the extended catalogue already loaded.
        world->Scenes().LoadScene("Startup");
        // Set before the frames run, so that the game comes up as for a returning player.
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(20);
        profile = PlayfabDataManager::Instance;
        manager = PlayfabManager::Instance;
        run = LevelController::Instance;
        // The operations find their level through this number, whereas records are stored under
        // its index, kIndex.
        GameManager::Instance->SelectedGlobalOrderNumber = kGon;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    /// Lets the pending save happen, so that the next check sees only what follows.
    void Settle() { Frames(1); }

    engine::test::TempDataFolder data;
    app::GameSession session{test_support::TestSession{}};
    engine::World* world = &session.World();
    engine::AssetDatabase* assets = session.Assets();
    PlayfabDataManager* profile = nullptr;
    PlayfabManager* manager = nullptr;
    LevelController* run = nullptr;
};

TEST_F(PlayfabManagerTest, SceneHoldsTheOperationsAndTheCatalogueGemReward) {
    ASSERT_NE(manager, nullptr);
    // The other tests look up records under kIndex, so this pairing of position 7 and index 10000
    // is their precondition.
    ASSERT_EQ(LevelDataManager::Instance->GetIndex(kGon), kIndex);
    EXPECT_EQ(profile->GetLevelGemReward(kIndex), 5);
    // An index without a level gives no reward instead of an error.
    EXPECT_EQ(profile->GetLevelGemReward(424242), 0);
}

// One finished run: the values up to `xp` go in, and the rest is the state expected after it.
struct FinishCase {
    int stars;
    float time;
    int coinsCollected;
    int flipCoins;
    Car car;
    int xp;
    // the level's record and the wallet afterwards
    int recordStars;
    float recordTime;
    std::vector<int> threeStarCars;
    int coins;
    int totalXp;
};

TEST_F(PlayfabManagerTest, LevelFinishKeepsTheBestOfEachRunAndCreditsCoinsAndExperience) {
    // Nothing is reset between rows, so each expected value includes the rows before it. Coins are
    // the collected ones plus one per flip: 8 + 2 = 10, then 10, 15, 15 and 18. Stars and time are
    // kept separately: the second run has fewer stars but still improves 42.5 to 40.1, and the
    // third raises the stars while the time stays.
    const FinishCase cases[] = {
        // first win, 2 stars: 80 + 320 experience
        {2, 42.5f, 8, 2, Car::Charger, 400, 2, 42.5f, {}, 10, 400},
        // fewer stars, better time
        {1, 40.1f, 0, 0, Car::Charger, 80, 2, 40.1f, {}, 10, 480},
        // first three-star finish: the level's gem prize is now taken by this car
        {3, 41.0f, 5, 0, Car::Charger, 480, 3, 40.1f, {kCharger}, 15, 960},
        // the same car again is listed once
        {3, 39.0f, 0, 0, Car::Charger, 80, 3, 39.0f, {kCharger}, 15, 1040},
        // another car joins the list
        {3, 45.0f, 0, 3, Car::Camaro, 80, 3, 39.0f, {kCharger, kCamaro}, 18, 1120},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.totalXp);
        LocalDataManager::Instance->SetCurrentCar(static_cast<int>(c.car));
        // The result is written straight into the run, which is where SetLevelFinished reads it;
        // only the experience is passed as an argument.
        run->StarResult = c.stars;
        run->GameTime = c.time;
        run->CoinsCollected = c.coinsCollected;
        run->BackflipsDone = c.flipCoins;
        manager->SetLevelFinished(c.xp);
        ASSERT_TRUE(profile->PlayerData.LevelData.contains(std::to_string(kIndex)));
        const Level& record = profile->PlayerData.LevelData.at(std::to_string(kIndex));
        EXPECT_EQ(record.stars, c.recordStars);
        EXPECT_FLOAT_EQ(record.time, c.recordTime);
        EXPECT_EQ(record.bonusCollected, c.threeStarCars);
        // Asked by position in the table, while the record above is found by index; both must lead
        // to the same level.
        EXPECT_EQ(LevelDataManager::Instance->AlreadyHasCarClaimpLevelGem(kGon), !c.threeStarCars.empty());
        EXPECT_EQ(profile->Coins(), c.coins);
        EXPECT_EQ(profile->XP(), c.totalXp);
        EXPECT_TRUE(profile->IsSavePending());
        // Clears the pending save, so that the next row has to ask for its own.
        Settle();
    }
    EXPECT_EQ(profile->PlayerData.LevelData.size(), 1u);
}

TEST_F(PlayfabManagerTest, StoredTimeBelowOneSecondCountsAsNoTime) {
    // Simply keeping the smaller time would leave 0.5 here for good; the run's 50 seconds must
    // replace it.
    profile->PlayerData.LevelData[std::to_string(kIndex)] = {1, 0.5f, {}};
    run->StarResult = 1;
    run->GameTime = 50.0f;
    manager->SetLevelFinished(80);
    EXPECT_FLOAT_EQ(profile->PlayerData.LevelData.at(std::to_string(kIndex)).time, 50.0f);
}

TEST_F(PlayfabManagerTest, EachSecretKeyPaysOnceAndOnlyANewKeyIsSaved) {
    struct Case {
        int index;
        int totalXp;
        bool saved;
    };
    // Each new key adds 300. Key 0 comes back after key 2, so the whole list has to be searched
    // and not just its last entry.
    const Case cases[] = {{0, 300, true}, {2, 600, true}, {0, 600, false}, {2, 600, false}};
    for (const Case& c : cases) {
        Settle();
        manager->SetSecretCollectibleCollected(c.index);
        EXPECT_EQ(profile->XP(), c.totalXp) << c.index;
        EXPECT_EQ(profile->IsSavePending(), c.saved) << c.index;
    }
    EXPECT_EQ(profile->PlayerData.SecretCollectibles.at(std::to_string(kIndex)), (std::vector<int>{0, 2}));
}

TEST_F(PlayfabManagerTest, PurchasesAddTheItemAndExperienceByPriceCappedPerPurchase) {
    struct Case {
        int item;
        int xpGained;
    };
    const Case cases[] = {
        {kCoins2500, 500},                        // 0.2 per coin
        {kGems300, 3500},                         // 20 per gem would be 6000
        {kCoins3, 0},                             // 0.6 truncated
        {kGems25, 500},    {kMonsterForKeys, 0},  // keys pay no experience
        {424242, 0},                              // not in the catalogue
        {kCoins2500, 500},                        // bought again: listed and paid again
    };
    // Starts with what the profile already owns. Each purchase must then add its id at the end,
    // even a repeated one or one that the catalogue does not know.
    std::vector<int> owned = profile->PlayerData.OwnedItems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Settle();
        // Experience adds up over the rows, so only the difference belongs to this purchase.
        const int before = profile->XP();
        manager->BuyItem(c.item);
        owned.push_back(c.item);
        EXPECT_EQ(profile->XP() - before, c.xpGained);
        EXPECT_EQ(profile->PlayerData.OwnedItems, owned);
        EXPECT_TRUE(profile->IsSavePending());
    }
}

TEST_F(PlayfabManagerTest, AdvertRewardsAddToTheWalletNeverBelowZero) {
    struct Case {
        int coins;
        int gems;
        int expectedCoins;
        int expectedGems;
    };
    // The wallet starts each row at 100 coins and 5 gems: 100 + 150 gives 250, and 100 - 1000
    // stops at 0.
    const Case cases[] = {{150, 3, 250, 8}, {0, 10, 100, 15}, {-1000, -1000, 0, 0}};
    for (const Case& c : cases) {
        profile->SetCoins(100);
        profile->SetGems(5);
        // The setters above ask for a save themselves; without this frame the last check would
        // pass on their account.
        Settle();
        manager->SetRewardAdWatched(c.coins, c.gems);
        EXPECT_EQ(profile->Coins(), c.expectedCoins);
        EXPECT_EQ(profile->Gems(), c.expectedGems);
        EXPECT_TRUE(profile->IsSavePending());
    }
}

TEST_F(PlayfabManagerTest, GemExchangeNeedsTheGemsItTakes) {
    struct Case {
        int gems;
        bool exchanged;
        int coins;
        int gemsLeft;
    };
    // A gem brings 100 coins: 10 + 5 * 100 = 510. All 5 gems may go, but 6 are refused. Zero and
    // negative amounts are refused too, since -3 would otherwise turn coins into gems.
    const Case cases[] = {
        {5, true, 510, 0}, {1, true, 110, 4}, {6, false, 10, 5}, {0, false, 10, 5}, {-3, false, 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        profile->SetCoins(10);
        profile->SetGems(5);
        Settle();
        engine::LogCapture log;
        EXPECT_EQ(manager->ConvertGemsToCoins(c.gems), c.exchanged);
        EXPECT_EQ(profile->Coins(), c.coins);
        EXPECT_EQ(profile->Gems(), c.gemsLeft);
        // A refused exchange must leave no trace: the wallet is unchanged and no save is asked
        // for.
        EXPECT_EQ(profile->IsSavePending(), c.exchanged);
        EXPECT_EQ(log.Contains("nothing exchanged"), !c.exchanged);
    }
}

// One step of an event, either a start or a finish. For a start, only `finish` and the expected
// values matter.
struct EventStep {
    bool finish;  // false: a race start
    float time;
    bool won;
    bool goalReached;
    int coins;
    // today's record of the level and the wallet afterwards
    int attempts;
    bool hasWon;
    float bestTime;
    int totalCoins;
    int totalXp;
};

TEST_F(PlayfabManagerTest, EventRacesCountAttemptsAndKeepTheBestTimeOfFinishedRaces) {
    // The steps follow one another on a single record. Only a start raises the attempts. A best
    // time of 0 means none yet, so 48.5 replaces it; 50.0 is slower and is dropped, and 47.25 is
    // taken although that race was lost. The 400 experience comes with the win alone.
    const EventStep steps[] = {
        {false, 0, false, false, 0, 1, false, 0.0f, 0, 0},
        // lost before the goal: coins only
        {true, 55.0f, false, false, 12, 1, false, 0.0f, 12, 0},
        {false, 0, false, false, 0, 2, false, 0.0f, 12, 0},
        // lost, but the goal was reached: the time counts
        {true, 48.5f, false, true, 3, 2, false, 48.5f, 15, 0},
        {false, 0, false, false, 0, 3, false, 48.5f, 15, 0},
        // won slower: the better time stays
        {true, 50.0f, true, true, 0, 3, true, 48.5f, 15, 400},
        {false, 0, false, false, 0, 4, true, 48.5f, 15, 400},
        // a later loss keeps the win
        {true, 47.25f, false, true, 1, 4, true, 47.25f, 16, 400},
    };
    // Built from the level's position, while the operations below are given its index; both must
    // name the same record.
    const std::string matchId = Common::EventRankManager::GetEventMatchId(kGon);
    // No event manager has made today's records: the first start makes the record and says so.
    engine::LogCapture log;
    for (const EventStep& s : steps) {
        // Just a label that tells the steps apart in a failure message: 12 coins and 2 attempts
        // give 12002.
        SCOPED_TRACE(s.totalCoins * 1000 + s.attempts);
        Settle();
        // Whether the goal was reached is not an argument of FinishEventRace; it is read from the
        // run, so it must be set before the call.
        run->IsGoalReached = s.goalReached;
        if (s.finish) {
            manager->FinishEventRace(0, kIndex, s.time, s.won, s.coins);
        } else {
            manager->StartEventRace(0, kIndex);
        }
        ASSERT_TRUE(profile->PlayerData.EventData.contains(matchId));
        const EventData& record = profile->PlayerData.EventData.at(matchId);
        EXPECT_EQ(record.attempts, s.attempts);
        EXPECT_EQ(record.hasWon, s.hasWon);
        EXPECT_FLOAT_EQ(record.bestTime, s.bestTime);
        EXPECT_EQ(profile->Coins(), s.totalCoins);
        EXPECT_EQ(profile->XP(), s.totalXp);
        EXPECT_TRUE(profile->IsSavePending());
    }
    EXPECT_TRUE(log.Contains("no event record for " + matchId));
}

}  // namespace
