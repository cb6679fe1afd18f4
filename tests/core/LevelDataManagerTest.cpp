/*
 * Exercises the level catalogue and the player's progress through it: which levels are open, how
 * main and bonus levels follow one another, flags, totals, random picks and reading the table from
 * JSON. Fixture tests fill the catalogue with Table, add progress with Finish and Keys, then query
 * the manager. A level has two numbers: its position, the GON, which most queries take, and its
 * Index, which as text is the key of its records. Finish and Keys read the Index from the
 * catalogue, so Table has to run before them.
 */
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CarDataManager.h"
#include "core/LevelDataBaker.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/math/Random.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"

namespace {

// Short form of a catalogue entry. The defaults let {10, 0} stand for an ordinary main level with
// Index 10 in column 0, without keys.
struct Row {
    int index;
    int column;
    bool bonus = false;
    int keys = 0;
    Difficulty difficulty = Difficulty::Beginner;
};

/// A catalogue, a profile and a save store in a fresh world and data folder.
class LevelDataManagerTest : public ::testing::Test {
protected:
    LevelDataManagerTest() {
        engine::GameObject* root = engine::GameObject::Create("Data");
        // The object stays inactive until its components are added and the storage asset is set,
        // so whatever runs on activation finds the whole set in place.
        root->SetActive(false);
        store = root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        levels = root->AddComponent<LevelDataManager>();
        root->SetActive(true);
    }

    /// Replaces the catalogue; positions become the GONs.
    void Table(const std::vector<Row>& rows) {
        // Drops the packaged levels that the manager loads when it is created, so the rows alone
        // make up the catalogue.
        levels->CurrentLevels.clear();
        for (const Row& row : rows) {
            LevelData level;
            level.Index = row.index;
            level.ColumnNumber = row.column;
            level.IsBonusLevel = row.bonus;
            level.NumberOfSecretCollectibles = row.keys;
            level.Difficulty = row.difficulty;
            // The size before push_back is the position the level is about to take: 0 for the
            // first row.
            level.GlobalOrderNumber = static_cast<int>(levels->CurrentLevels.size());
            // Codes count from 1, so the level at GON 2 has the code "3".
            level.LevelCode = std::to_string(level.GlobalOrderNumber + 1);
            levels->CurrentLevels.push_back(level);
        }
    }
    /// The player's record of the level at gon.
    Level& Finish(int gon, int stars) {
        // Indexing creates the record if there is none, so Finish(gon, 0) makes a level that was
        // played without earning a star. That is not the same as a level without a record. The
        // returned reference lets a test go on to set the time or the collected bonuses.
        Level& record = profile->PlayerData.LevelData[std::to_string(levels->CurrentLevels[gon].Index)];
        record.stars = stars;
        return record;
    }
    // Replaces the list of found keys. It leaves the level's record alone, so keys by themselves
    // do not make a level finished.
    void Keys(int gon, std::vector<int> found) {
        profile->PlayerData.SecretCollectibles[std::to_string(levels->CurrentLevels[gon].Index)] = std::move(found);
    }

    // Declared before the world, so it is created first and destroyed last: the save store has its
    // folder for as long as it lives.
    engine::test::TempDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    LocalDataManager* store = nullptr;
    PlayfabDataManager* profile = nullptr;
    LevelDataManager* levels = nullptr;
};

// Main levels at GON 0, 1, 2 and 4 in columns 0 to 3; GON 3 is the bonus level of column 2.
const std::vector<Row> Chain = {{10, 0}, {11, 1}, {12, 2}, {13, 2, true}, {14, 3}};

// One state of progress and the levels it should open. A GON left out of stars has no record,
// while a GON with 0 has a record without stars.
struct OpenCase {
    const char* name;
    int columnsUnlocked;
    std::map<int, int> stars;  // gon -> stars
    std::vector<bool> open;    // by gon
};

TEST_F(LevelDataManagerTest, OpenLevelRules) {
    // A star on GON 2 opens both its column's bonus level, GON 3, and the next main level, GON 4.
    // Stars on the bonus level keep that level open but do not open GON 4. With 2 columns
    // unlocked, columns 0 to 2 are open, which is GON 0 to 3, and GON 4 in column 3 stays shut.
    const OpenCase cases[] = {
        {"new player", 0, {}, {true, false, false, false, false}},
        {"first star opens the next main level", 0, {{0, 1}}, {true, true, false, false, false}},
        {"a record without stars opens nothing", 0, {{0, 0}}, {true, false, false, false, false}},
        {"bonus level opens with its main level's star", 0, {{0, 1}, {1, 2}, {2, 1}}, {true, true, true, true, true}},
        {"a starred level stays open on its own", 0, {{3, 3}}, {true, false, false, true, false}},
        {"unlocked columns open everything in them", 2, {}, {true, true, true, true, false}},
    };
    Table(Chain);
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one profile, so the records of the case before must go. The column count
        // needs no clearing, as each case sets its own.
        profile->PlayerData.LevelData.clear();
        OptionsHelper::SetColumnsUnlocked(c.columnsUnlocked);
        for (const auto& [gon, stars] : c.stars) Finish(gon, stars);
        for (int gon = 0; gon < 5; ++gon) EXPECT_EQ(levels->IsLevelOpen(gon), c.open[gon]) << "GON " << gon;
        // One past the last level counts as closed.
        EXPECT_FALSE(levels->IsLevelOpen(5));
    }
}

TEST_F(LevelDataManagerTest, ALevelWithNoMainLevelBeforeItIsOpen) {
    // Column 3 has no main level, so there is none whose star the bonus level could wait for.
    Table({{0, 3, true}, {1, 4}});
    EXPECT_TRUE(levels->IsLevelOpen(0));
    EXPECT_TRUE(levels->IsLevelOpen(1));  // its previous main level would be GON 0, but GON 0 is a bonus level
}

TEST_F(LevelDataManagerTest, LargestUnlockedColumnGrowsAndNeverShrinks) {
    struct Step {
        std::map<int, int> stars;
        int expected;
    };
    // The order of the steps matters, as they share one manager. A star on GON 0 opens GON 1 in
    // column 1; stars on GON 0 to 2 open GON 4 in column 3. The last step has no records and would
    // give 0 if the answer were worked out from them alone.
    const Step steps[] = {
        {{}, 0}, {{{0, 1}}, 1}, {{{0, 1}, {1, 1}, {2, 1}}, 3}, {{}, 3},  // records gone: the answer stays
    };
    Table(Chain);
    for (const Step& step : steps) {
        profile->PlayerData.LevelData.clear();
        for (const auto& [gon, stars] : step.stars) Finish(gon, stars);
        EXPECT_EQ(levels->GetLargestUnlockedColumnNumber(), step.expected);
    }
}

TEST_F(LevelDataManagerTest, ChainAndColumnQueries) {
    struct ChainCase {
        int gon;
        int next;
        bool hasNext;
        int previous;  // -1: none
        bool hasPrevious;
        bool hasBonus;
    };
    // Bonus levels are skipped in the chain, so GON 2 is followed by 4. From bonus level 3 the
    // previous main level is 2, the one in its own column, and the next is 4. GON 2 has a bonus
    // level; the bonus level itself reports none.
    const ChainCase cases[] = {
        {0, 1, true, -1, false, false}, {1, 2, true, 0, true, false},   {2, 4, true, 1, true, true},
        {3, 4, true, 2, true, false},   {4, -1, false, 2, true, false},
    };
    Table(Chain);
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.gon);
        EXPECT_EQ(levels->GetNextMainLevel(c.gon), c.next);
        EXPECT_EQ(levels->DoesLevelHaveNextMainLevel(c.gon), c.hasNext);
        const LevelData* previous = levels->GetPreviousMainLevel(c.gon);
        // A null result means there is no main level before this one. It is turned into -1 so that
        // it fits the table.
        EXPECT_EQ(previous ? previous->GlobalOrderNumber : -1, c.previous);
        EXPECT_EQ(levels->DoesLevelHavePreviousMainLevel(c.gon), c.hasPrevious);
        EXPECT_EQ(levels->DoesLevelHaveBonusLevels(c.gon), c.hasBonus);
    }
    // Column 2 holds GON 2 and the bonus level GON 3, and the query has to pick the main one.
    EXPECT_EQ(levels->GetMainLevelDataByColumnNumber(2)->GlobalOrderNumber, 2);
    EXPECT_EQ(levels->GetMainLevelDataByColumnNumber(3)->GlobalOrderNumber, 4);
    EXPECT_EQ(levels->GetMainLevelDataByColumnNumber(7), nullptr);
}

TEST_F(LevelDataManagerTest, NextUnplayedMainLevel) {
    struct UnpassedCase {
        int gon;
        int howMany;
        int expected;
    };
    // Played: GON 1. Bonus: GON 3. Unplayed main levels after 0: 2, 4, 5.
    const UnpassedCase cases[] = {
        {0, 0, 2}, {0, 1, 2}, {0, 2, 4}, {0, 3, 5}, {0, 4, -1}, {2, 1, 4}, {5, 1, -1},
    };
    Table({{10, 0}, {11, 1}, {12, 2}, {13, 2, true}, {14, 3}, {15, 4}});
    // A record with no stars is enough to count as played, so GON 1 is passed over.
    Finish(1, 0);
    for (const UnpassedCase& c : cases) {
        EXPECT_EQ(levels->GetUnpassedLevelAfterIndex(c.gon, c.howMany), c.expected)
            << "after " << c.gon << ", number " << c.howMany;
    }
}

TEST_F(LevelDataManagerTest, ChosenBeforeFlagsGrowToTheIndexOrTheCatalogue) {
    struct FlagCase {
        const char* name;
        int levelCount;
        int index;  // of the level at GON 0
        std::vector<bool> stored;
        std::size_t expectedLength;
    };
    // The length becomes the largest of the catalogue size, index + 1 and the stored length. Index
    // 120 with 100 levels gives 121, index 5 gives 100, 2 stored flags with 10 levels give 10, and
    // 40 stored flags stay 40.
    const FlagCase cases[] = {
        {"index beyond the catalogue", 100, 120, {}, 121},
        {"index inside the catalogue", 100, 5, {}, 100},
        {"a short array grows", 10, 3, {true, false}, 10},
        {"a long array keeps its length", 3, 1, std::vector<bool>(40, false), 40},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows;
        // The level at GON 0 gets the index under test and the others get 1001 and up. Those large
        // indices must not lengthen the array: growth depends on the level being set, not on the
        // highest index in the catalogue.
        for (int i = 0; i < c.levelCount; ++i) rows.push_back({i == 0 ? c.index : 1000 + i, i});
        Table(rows);
        store->SetLevelsChosenBefore(c.stored);
        // Reading must also cope with an array too short for the index, such as index 3 with 2
        // stored flags, and answer false.
        EXPECT_FALSE(levels->GetIsLevelChosenBefore(0));
        levels->SetIsLevelChosenBefore(0, true);
        // Read back from the save store and not from the manager, to show that the flag was
        // written through.
        const std::vector<bool> flags = store->LevelsChosenBefore();
        // Stops the test on a wrong length, because the lines below index into the flags.
        ASSERT_EQ(flags.size(), c.expectedLength);
        EXPECT_TRUE(flags[c.index]);
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            // The flag just set may differ from the stored one; the other stored flags must
            // survive the growth.
            if (i != static_cast<std::size_t>(c.index)) {
                EXPECT_EQ(flags[i], c.stored[i]);
            }
        }
        EXPECT_TRUE(levels->GetIsLevelChosenBefore(0));
    }
}

TEST_F(LevelDataManagerTest, LookupsByIndexCodeAndScene) {
    Table(Chain);
    // Replaces the packaged map with one usable entry and one whose value is text where a number
    // is needed.
    levels->m_ChangedIndexMap = nlohmann::json::parse(R"({"10003": 17, "10004": "x"})");
    engine::LogCapture log;
    EXPECT_EQ(levels->GetGlobalOrderNumber(13), 3);
    EXPECT_EQ(levels->GetOrderNumberFromId(14), 4);
    // Both lookups answer 0 for an unknown index, which is also the GON of the first level. This
    // one does so without the error, so the log has to be checked before GetGlobalOrderNumber adds
    // it.
    EXPECT_EQ(levels->GetOrderNumberFromId(99), 0);
    EXPECT_FALSE(log.Contains("What lvl is this??"));
    EXPECT_EQ(levels->GetGlobalOrderNumber(99), 0);
    EXPECT_TRUE(log.Contains("What lvl is this??", engine::LogLevel::Error));

    EXPECT_EQ(levels->GetGlobalOrderNumberFromLevelCode("3"), 2);
    EXPECT_EQ(levels->GetGlobalOrderNumberFromLevelCode("1"), 0);
    // An unknown code gives 0 too, so the result alone cannot tell it from the code "1".
    EXPECT_EQ(levels->GetGlobalOrderNumberFromLevelCode("nope"), 0);

    // 42 and 9999 are not in the map and come back unchanged, while 10003 is translated to 17.
    EXPECT_EQ(levels->GetRealIndex(42), 42);
    EXPECT_EQ(levels->GetRealIndex(9999), 9999);
    EXPECT_EQ(levels->GetRealIndex(10003), 17);
    // Clearing first makes the count below cover just the next two lookups: a value that is not a
    // number and a key that is not in the map. Each gives -1 and one error.
    log.Clear();
    EXPECT_EQ(levels->GetRealIndex(10004), -1);
    EXPECT_EQ(levels->GetRealIndex(10005), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(LevelDataManagerTest, RecordQueriesInsideAndOutsideTheCatalogue) {
    Table(Chain);
    levels->CurrentLevels[1].NameOrNull = "Dunes";
    EXPECT_EQ(levels->NumberOfLevels(), 5);
    EXPECT_TRUE(levels->DoesLevelExist(4));
    EXPECT_FALSE(levels->DoesLevelExist(5));
    EXPECT_EQ(levels->GetLevelData(5), nullptr);
    EXPECT_EQ(levels->GetLevelName(1), "Dunes");
    // A level without a name gives empty text, not a null.
    EXPECT_EQ(levels->GetLevelName(0), "");
    EXPECT_EQ(levels->GetIndex(3), 13);
    EXPECT_TRUE(levels->IsBonusLevel(3));
    EXPECT_EQ(levels->GetUniqueCurrentLevelNumber(), 10);  // no game manager: the first level

    engine::LogCapture log;
    // GON 5 is one past the end of five levels. The three getters each return a neutral value and
    // log one error, which is why the count below is 3.
    EXPECT_EQ(levels->GetIndex(5), 0);
    EXPECT_EQ(levels->GetLevelCode(9), "");
    EXPECT_FALSE(levels->IsBonusLevel(9));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST_F(LevelDataManagerTest, ProgressQueries) {
    Table({{10, 0}, {11, 1}, {12, 2}});
    EXPECT_EQ(levels->GetLevelDataOrNull(0), nullptr);
    EXPECT_EQ(levels->GetStarsFromLevel(0), 0);
    // Without a record the time is -1, which cannot be mistaken for a real time.
    EXPECT_EQ(levels->GetLevelRecordTime(0), -1.0f);
    EXPECT_FALSE(levels->AlreadyHasCarClaimpLevelGem(0));

    Finish(0, 3).time = 41.5f;
    Finish(1, 1).bonusCollected = {101};
    Finish(2, 0);
    profile->PlayerData.LevelData["777"].stars = 2;  // a level no longer in the catalogue
    EXPECT_EQ(levels->GetStarsFromLevel(0), 3);
    EXPECT_EQ(levels->GetLevelRecordTime(0), 41.5f);
    // The levels at GON 0, 1 and 2 count, the last one despite its 0 stars. The record "777"
    // matches no catalogue level; counting it would give 4.
    EXPECT_EQ(levels->NumberOfLevelsCompleted(), 3);
    // Three stars alone do not count as having the bonus. What matters is a collected id in the
    // record, as GON 1 has.
    EXPECT_FALSE(levels->AlreadyHasCarClaimpLevelGem(0));
    EXPECT_TRUE(levels->AlreadyHasCarClaimpLevelGem(1));
}

TEST_F(LevelDataManagerTest, ThreeStarCarsAreKnownByTheirItemIds) {
    auto storage = std::make_shared<CarPartStorageSO>();
    // Ids and cars pair up by position: 500 is the Charger and 501 the FerrariBerlinetta.
    storage->KeysCars = {500, 501};
    storage->ValuesCars = {Car::Charger, Car::FerrariBerlinetta};
    engine::GameObject* carsObject = engine::GameObject::Create("Cars");
    // As in the fixture, the storage is set while the object is inactive, so the manager has it by
    // the time it is switched on.
    carsObject->SetActive(false);
    carsObject->AddComponent<CarDataManager>()->CarPartStorageSO.Set(storage);
    carsObject->SetActive(true);
    Table({{10, 0}});
    EXPECT_FALSE(levels->IsThreeStarBonusCollected(Car::Charger, 0));
    // The record stores item ids, not cars, so the check has to translate the Charger to 500
    // before it looks. The other car's id 501 is not in the list.
    Finish(0, 3).bonusCollected = {500};
    EXPECT_TRUE(levels->IsThreeStarBonusCollected(Car::Charger, 0));
    EXPECT_FALSE(levels->IsThreeStarBonusCollected(Car::FerrariBerlinetta, 0));
}

TEST_F(LevelDataManagerTest, RandomLevelWithMissingKeys) {
    struct KeyCase {
        const char* name;
        std::map<int, int> finished;            // gon -> stars
        std::map<int, std::vector<int>> found;  // gon -> keys
        std::set<std::string> answers;
    };
    // Keys per level: 3, 0, 2, 1.
    const KeyCase cases[] = {
        {"nothing finished", {}, {{0, {}}}, {"-1"}},
        {"one candidate without an entry", {{0, 1}}, {}, {"0,3"}},
        {"one candidate with an entry", {{0, 1}, {2, 1}}, {{0, {0, 1, 2}}, {2, {1}}}, {"2,1"}},
        {"all keys found and a level without keys", {{0, 1}, {1, 1}}, {{0, {0, 1, 2}}}, {"-1"}},
        {"two candidates", {{2, 0}, {3, 1}}, {}, {"2,2", "3,1"}},
    };
    Table({{10, 0, false, 3}, {11, 1, false, 0}, {12, 2, false, 2}, {13, 3, false, 1}});
    // A fixed seed makes the 50 draws below the same on every run.
    engine::Random::InitState(7);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        profile->PlayerData.LevelData.clear();
        profile->PlayerData.SecretCollectibles.clear();
        for (const auto& [gon, stars] : c.finished) Finish(gon, stars);
        for (const auto& [gon, keys] : c.found) Keys(gon, keys);
        // A set of the answers shows both that no wrong level is drawn and that each candidate
        // turns up at least once.
        std::set<std::string> seen;
        for (int i = 0; i < 50; ++i) seen.insert(levels->GetRandomSecretKeyMissingLevel());
        EXPECT_EQ(seen, c.answers);
    }
}

TEST_F(LevelDataManagerTest, RandomFinishedLevelWithinADifficultyBand) {
    Table({{10, 0, false, 0, Difficulty::Beginner},
           {11, 1, false, 0, Difficulty::Medium},
           {12, 2, false, 0, Difficulty::Hard},
           {13, 3, false, 0, Difficulty::Extreme}});
    Finish(0, 1);
    // Played without stars, yet it has to be among the levels drawn below.
    Finish(2, 0);
    Finish(3, 2);
    engine::Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        const LevelData* level = levels->GetRandomLevelIndexWithDifficulty(0, 5);
        ASSERT_NE(level, nullptr);
        seen.insert(level->GlobalOrderNumber);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 2}));  // GON 1 is unplayed, GON 3 too hard
    // Both ends of the band are included: a band from 7 to 7 still finds the Extreme level.
    EXPECT_EQ(levels->GetRandomLevelIndexWithDifficulty(7, 7)->GlobalOrderNumber, 3);
    // No finished level lies in this band, so the result is null and not the nearest match.
    EXPECT_EQ(levels->GetRandomLevelIndexWithDifficulty(3, 4), nullptr);
}

TEST_F(LevelDataManagerTest, TotalsOverTheCatalogue) {
    Table({{10, 0, false, 3}, {11, 1, true, 2}, {12, 2, false, 0}});
    // 3 + 2 + 0 = 5: bonus levels are included, and the player's progress plays no part.
    EXPECT_EQ(levels->GetTotalNumberOfSecretsInLevels(), 5);
}

TEST(LevelDataBakerTest, AbsentMembersKeepTheirDefaults) {
    // Enum members are stored as numbers: Theme 9, Difficulty 6 and cars 3 and 10 must come out as
    // the named values below.
    const std::vector<LevelData> levels = LevelDataBaker::GetLevelDataFromJson(
        R"({"Levels": [{"Index": 4, "LevelCode": "5", "NameOrNull": "Port", "Theme": 9, "Difficulty": 6,
                        "TargetTime": 42.5, "BannedCars": [3, 10], "IsTrainRacing": true},
                       {"Index": 7, "NameOrNull": null}]})");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].Index, 4);
    EXPECT_EQ(levels[0].NameOrNull, "Port");
    EXPECT_EQ(levels[0].Theme, Theme::SkyFleet);
    EXPECT_EQ(levels[0].Difficulty, Difficulty::VeryHard);
    EXPECT_EQ(levels[0].TargetTime, 42.5f);
    EXPECT_EQ(levels[0].BannedCars, (std::vector<Car>{Car::Cop, Car::Schoolbus}));
    EXPECT_TRUE(levels[0].IsTrainRacing);
    // The second entry gives just an Index and a null name. Null has to read like an absent
    // member, so the result equals a default level with Index 7.
    LevelData expected;
    expected.Index = 7;
    EXPECT_EQ(levels[1], expected);
}

TEST(LevelDataBakerTest, ATableThatDoesNotParseGivesNoLevels) {
    // One bad entry empties the whole result, and an unexpected shape such as "Level" or an object
    // in place of the list does the same. Among the numbers, 4294967296 is 2 to the power 32, too
    // big for a 32-bit int, and 1e300 is far beyond the largest float.
    const char* texts[] = {
        "",
        "{\"Levels\": [",
        "{\"Level\": []}",
        "{\"Levels\": {}}",
        "{\"Levels\": [{\"Index\": \"one\"}]}",
        "{\"Levels\": [{\"IsBonusLevel\": 1}]}",
        "{\"Levels\": [3]}",
        // Numbers their field cannot hold: converting them would be undefined.
        "{\"Levels\": [{\"GlobalOrderNumber\": 1e73}]}",
        "{\"Levels\": [{\"Index\": 4294967296}]}",
        "{\"Levels\": [{\"TargetTime\": 1e300}]}",
        "{\"Levels\": [{\"Theme\": -1e30}]}",
        "{\"Levels\": [{\"BannedCars\": [1e20]}]}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        EXPECT_TRUE(LevelDataBaker::GetLevelDataFromJson(text).empty());
        EXPECT_TRUE(log.Contains("Error getting json: ", engine::LogLevel::Error));
    }
}

TEST(LevelDataManagerCreationTest, WithoutAProfileNoLevelIsFinished) {
    engine::test::TempDataFolder folder;
    engine::World world;
    // Added on its own, with neither a profile nor a save store in the world, so the queries below
    // have to manage without both.
    LevelDataManager* levels = engine::GameObject::Create("Levels")->AddComponent<LevelDataManager>();
    // Levels 0 and 1 are read below, so the packaged table needs at least two.
    ASSERT_GT(levels->NumberOfLevels(), 1);
    EXPECT_EQ(levels->GetLevelDataOrNull(0), nullptr);
    EXPECT_EQ(levels->GetStarsFromLevel(0), 0);
    EXPECT_EQ(levels->NumberOfLevelsCompleted(), 0);
    EXPECT_EQ(levels->GetRandomSecretKeyMissingLevel(), "-1");
    // Without a profile the reward is the plain value from the catalogue.
    EXPECT_EQ(levels->GetGemReward(0), levels->CurrentLevels[0].GemReward);
    // The same answer a new player gets: the first level is open and the second waits for a star.
    EXPECT_TRUE(levels->IsLevelOpen(0));
    EXPECT_FALSE(levels->IsLevelOpen(1));
}

TEST(LevelDataManagerCreationTest, LoadsThePackagedTables) {
    engine::World world;
    LevelDataManager* levels = engine::GameObject::Create("Levels")->AddComponent<LevelDataManager>();
    EXPECT_EQ(LevelDataManager::Instance, levels);
    // A lower bound, so the packaged table can grow without breaking the test.
    EXPECT_GE(levels->NumberOfLevels(), 12);
    EXPECT_TRUE(levels->m_ChangedIndexMap.is_object());
    LevelDataManager* later = engine::GameObject::Create("Later")->AddComponent<LevelDataManager>();
    EXPECT_EQ(LevelDataManager::Instance, later);
}

}  // namespace
