/*
 * Checks a store that keeps text values under fixed keys and saves them as one binary file. The
 * tests drive it through typed getters and setters, then compare the getter's result, the text in
 * memory and the file, which is parsed afresh without asking the store. A World stands for one run
 * of the program: adding the store loads the file, and destroying the World writes out changes
 * still held only in memory. The fixture keeps one temporary folder while Worlds come and go on
 * top of it. The later tests cover the checksum, previous-save and temporary files beside the
 * save.
 */
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "core/LocalDataManager.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/io/FileChecksum.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "services/DonotDestroy.h"

namespace {

using engine::LogLevel;
using DateTime = LocalDataManager::DateTime;

// The Text overloads turn getter results of different types into strings, so one table can hold
// them together. A bare const char* would pick the bool overload, because pointer to bool is a
// built-in conversion and wins over constructing a std::string.
std::string Text(int v) { return std::to_string(v); }
// Lower case belongs to this helper alone. The store writes a single bool as True or False, so
// this text must not be compared with a stored value.
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(float v) { return LocalDataManager::FloatToString(v); }
// An empty optional becomes the text none, which a stored value of those same four letters would
// also give.
std::string Text(const std::optional<std::string>& v) { return v ? *v : "none"; }
std::string Text(const std::string& v) { return v; }
std::string Text(DateTime v) { return LocalDataManager::DateTimeToString(v); }
template <class T>
std::string Text(const std::vector<T>& v) {
    // Goes through the store's own array text, so length counts as well as content: 30 zeros and
    // 34 zeros give different strings.
    return LocalDataManager::ArrayToString(v);
}

// Builds a wall-clock time from local_days, which carries no time zone. The same arguments
// therefore give the same DateTime on a machine in any zone, and the tick texts expected below can
// be fixed numbers.
DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    return DateTime(local_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s));
}

class LocalDataManagerTest : public ::testing::Test {
protected:
    LocalDataManager* Make() { return engine::GameObject::Create("Store")->AddComponent<LocalDataManager>(); }

    /// Ends this run (its objects are destroyed) and starts the next one on the same data folder.
    LocalDataManager* Restart() {
        // The old World must go before the new one is built. A plain assignment would construct
        // the new World first and destroy the old one afterwards, so two would exist for a moment.
        // The reset is also what writes the old store's pending changes to the file that Make()
        // then loads.
        world.reset();
        world = std::make_unique<engine::World>();
        return Make();
    }

    std::string FileBytes() const {
        std::string bytes;
        std::string error;
        // The result and the error text of the read are dropped, so callers can judge only the
        // bytes they get back.
        engine::AtomicFile::Read(folder / "data.dat", LocalDataManager::MaxFileBytes, bytes, error);
        return bytes;
    }

    // Puts raw bytes in place of the save without adding a checksum file. ASSERT_TRUE leaves only
    // the function it stands in, so a failed write is reported but does not by itself stop the
    // calling test.
    void WriteFile(const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(engine::AtomicFile::Write(folder / "data.dat", bytes, error)) << error;
    }

    /// The value the file holds for a key, none when it holds none.
    std::optional<std::string> OnDisk(std::string_view key) const {
        std::string error;
        // Parses the file anew each time, so a value that exists only in the store's memory is not
        // found here. A file that cannot be parsed gives none as well, just like a missing key.
        const auto data = LocalDataManager::SerializableData::FromBytes(FileBytes(), error);
        if (!data) return std::nullopt;
        for (std::size_t i = 0; i < data->Keys.size(); ++i) {
            // Keys and Values are parallel lists, matched by index. With a duplicate key the first
            // entry would win.
            if (data->Keys[i] == key) return data->Values[i];
        }
        return std::nullopt;
    }

    // Must stay declared before world. Members are destroyed in reverse order, so the World goes
    // first and its store can still write into the folder while it exists.
    engine::test::TempDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

TEST_F(LocalDataManagerTest, DefaultsWithoutASaveFile) {
    LocalDataManager& store = *Make();
    std::tm local{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    // localtime_r counts years from 1900 and months from 0, hence the two corrections. The default
    // task time is the start of the current local day, so it has to be computed here and cannot be
    // a constant.
    const DateTime midnight = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0);
    // Lists with one entry per car read back with 34 entries even when nothing is stored, so their
    // default is 34 zeros and not an empty list.
    const std::vector<int> zeros(34, 0);

    using S = LocalDataManager&;
    const struct {
        const char* name;
        std::function<std::string(S)> get;
        std::string expected;
    } rows[] = {
        {"SnapshotJson", [](S s) { return Text(s.SnapshotJson()); }, "none"},
        {"PlayfabCustomID", [](S s) { return Text(s.PlayfabCustomID()); }, engine::DeviceIdentity::UniqueIdentifier()},
        {"PlayerName", [](S s) { return Text(s.PlayerName()); }, "玩家"},
        {"CurrentCar", [](S s) { return Text(s.CurrentCar()); }, "1"},
        {"EndlessFurthestDistanceEver", [](S s) { return Text(s.EndlessFurthestDistanceEver()); }, "0"},
        {"EndlessDistancedrivenAllTime", [](S s) { return Text(s.EndlessDistancedrivenAllTime()); }, "0"},
        {"EndlessHighestAmountOfWholeChallengeSetsCompleted",
         [](S s) { return Text(s.EndlessHighestAmountOfWholeChallengeSetsCompleted()); }, "0"},
        {"EndlessHighestAmountOfChallengePartsCompleted",
         [](S s) { return Text(s.EndlessHighestAmountOfChallengePartsCompleted()); }, "0"},
        {"EndlessPointsBestPointMultiplerEver", [](S s) { return Text(s.EndlessPointsBestPointMultiplerEver()); }, "1"},
        {"EndlessFlipsAlltime", [](S s) { return Text(s.EndlessFlipsAlltime()); }, "0"},
        {"EndlessFrontFlipsAlltime", [](S s) { return Text(s.EndlessFrontFlipsAlltime()); }, "0"},
        {"EndlessBackFlipsAlltime", [](S s) { return Text(s.EndlessBackFlipsAlltime()); }, "0"},
        {"EndlessDoubleFlipsAlltime", [](S s) { return Text(s.EndlessDoubleFlipsAlltime()); }, "0"},
        {"EndlessTripleFlipsAlltime", [](S s) { return Text(s.EndlessTripleFlipsAlltime()); }, "0"},
        {"EndlessChallengesCompletedAlltime", [](S s) { return Text(s.EndlessChallengesCompletedAlltime()); }, "0"},
        {"EndlessChallengesFailedAlltime", [](S s) { return Text(s.EndlessChallengesFailedAlltime()); }, "0"},
        {"EndlessFlameWheelsInSingleRun", [](S s) { return Text(s.EndlessFlameWheelsInSingleRun()); }, "0"},
        {"EndlessFlameWheelsAlltime", [](S s) { return Text(s.EndlessFlameWheelsAlltime()); }, "0"},
        {"EndlessBestPlacementInDailyLeaderboard", [](S s) { return Text(s.EndlessBestPlacementInDailyLeaderboard()); },
         "0"},
        {"DailyTaskProgress", [](S s) { return Text(s.DailyTaskProgress()); }, "none"},
        {"ChangeNameAskedEndless", [](S s) { return Text(s.ChangeNameAskedEndless()); }, "false"},
        {"ShortTermGoalLevelLastShown", [](S s) { return Text(s.ShortTermGoalLevelLastShown()); }, "0"},
        {"IsFirstStart", [](S s) { return Text(s.IsFirstStart()); }, "true"},
        {"CurrentEngine", [](S s) { return Text(s.CurrentEngine()); }, Text(zeros)},
        {"CurrentPaintjob", [](S s) { return Text(s.CurrentPaintjob()); }, Text(zeros)},
        {"CurrentSpoiler", [](S s) { return Text(s.CurrentSpoiler()); }, Text(zeros)},
        {"CurrentExhaust", [](S s) { return Text(s.CurrentExhaust()); }, Text(zeros)},
        {"CurrentTire", [](S s) { return Text(s.CurrentTire()); }, Text(zeros)},
        {"CurrentHoodOrnaments", [](S s) { return Text(s.CurrentHoodOrnaments()); }, Text(zeros)},
        {"CurrentFrontBumpers", [](S s) { return Text(s.CurrentFrontBumpers()); }, Text(zeros)},
        {"CurrentAccessories", [](S s) { return Text(s.CurrentAccessories()); }, Text(zeros)},
        {"PartialUpgradeProgressPerCar", [](S s) { return Text(s.PartialUpgradeProgressPerCar()); }, Text(zeros)},
        {"PreviousShownExperience", [](S s) { return Text(s.PreviousShownExperience(0)); }, "0"},
        {"PreviouslyShownGems", [](S s) { return Text(s.PreviouslyShownGems()); }, "0"},
        {"PreviouslyShownCoins", [](S s) { return Text(s.PreviouslyShownCoins()); }, "0"},
        {"DailyTaskRewardClaimed", [](S s) { return Text(s.DailyTaskRewardClaimed()); }, "false"},
        {"RateMeDone", [](S s) { return Text(s.RateMeDone()); }, "false"},
        {"RateMeLevelToAskAgain", [](S s) { return Text(s.RateMeLevelToAskAgain()); }, "6"},
        {"RateMeAskedOnAndroid", [](S s) { return Text(s.RateMeAskedOnAndroid()); }, "0"},
        {"TaskRandomizationTime", [](S s) { return Text(s.TaskRandomizationTime()); }, Text(midnight)},
        {"CupsMenuHasBeenChosenBefore", [](S s) { return Text(s.CupsMenuHasBeenChosenBefore()); }, "false"},
        {"EndlessMainMenuHasBeenChosenBefore", [](S s) { return Text(s.EndlessMainMenuHasBeenChosenBefore()); },
         "false"},
        {"LevelsChosenBefore", [](S s) { return Text(s.LevelsChosenBefore()); }, "{\"array\":[]}"},
        {"SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars",
         [](S s) { return Text(s.SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars()); }, "0"},
        {"SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar",
         [](S s) { return Text(s.SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar()); }, "-1"},
        {"SecretKeysAmountLastTimePlayerReachedMaximumKeyAmount",
         [](S s) { return Text(s.SecretKeysAmountLastTimePlayerReachedMaximumKeyAmount()); }, "0"},
        {"PlayerSavedCarGet", [](S s) { return Text(s.PlayerSavedCarGet(Car::Charger)); }, "none"},
    };
    // All rows share one store, so a getter that stored its default would show up in the emptiness
    // check that follows.
    for (const auto& row : rows) EXPECT_EQ(row.get(store), row.expected) << row.name;
    // Reading defaults stores nothing.
    EXPECT_TRUE(store.Data().empty());
    // No data.dat may appear. The device-id file goes with the device identity that the
    // PlayfabCustomID row asks for; tests that do not ask for it list no such file.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"device-id"});
}

// Pins down three things for each setter: its key, its exact text, and whether the file changes at
// once. The keys are part of the save format. If one is renamed, values in existing saves are no
// longer found and the getter falls back to its default.
TEST_F(LocalDataManagerTest, EachPropertyUsesItsKeyAndWritesAtOnceOrOnlyInMemory) {
    LocalDataManager& store = *Make();
    using S = LocalDataManager&;
    // Named so that the last column of the table says what is expected of the file.
    const bool writes = true;
    const bool memory = false;
    // Some texts differ from the value passed in. The gem and coin setters turn -5 into 0, while
    // the furthest distance keeps -12. Saved cars get one key each, made of a common prefix and
    // the car's name, which is why that setter appears twice.
    const struct {
        const char* key;
        std::function<void(S)> set;
        std::string text;
        bool written;
    } rows[] = {
        {"tovasKellinar", [](S s) { s.SetSnapshotJson("{}"); }, "{}", writes},
        {"dgdgfgqasxoa", [](S s) { s.SetPlayfabCustomID("id-1"); }, "id-1", writes},
        {"dfzxzxzgdfsascg", [](S s) { s.SetPlayerName("Ann"); }, "Ann", writes},
        {"gkaljjhfjnghmnghm", [](S s) { s.SetCurrentCar(5); }, "5", writes},
        {"efdefdavppeoovhgas", [](S s) { s.SetEndlessFurthestDistanceEver(-12); }, "-12", memory},
        {"fhjahsdfhfgdhsfdhnavsn", [](S s) { s.SetEndlessDistancedrivenAllTime(1); }, "1", memory},
        {"emccemccappwhgihqq", [](S s) { s.SetEndlessHighestAmountOfWholeChallengeSetsCompleted(2); }, "2", memory},
        {"emcpcawigqapokpojh", [](S s) { s.SetEndlessHighestAmountOfChallengePartsCompleted(3); }, "3", memory},
        {"ebpmebampfioanrbh", [](S s) { s.SetEndlessPointsBestPointMultiplerEver(2.5f); }, "2.5", memory},
        {"dsjflkahdflasdflkhlklb", [](S s) { s.SetEndlessFlipsAlltime(4); }, "4", memory},
        {"reufhgskjgfskbvds", [](S s) { s.SetEndlessFrontFlipsAlltime(5); }, "5", memory},
        {"uyewrvcshgvdshkfds", [](S s) { s.SetEndlessBackFlipsAlltime(6); }, "6", memory},
        {"adsfhkdshfsdkbvgffbv", [](S s) { s.SetEndlessDoubleFlipsAlltime(7); }, "7", memory},
        {"hfdasdkjffhgdakdfaf", [](S s) { s.SetEndlessTripleFlipsAlltime(8); }, "8", memory},
        {"hfdggfhjasgjdajfgavhc", [](S s) { s.SetEndlessChallengesCompletedAlltime(9); }, "9", memory},
        {"fdhgdsfgjbbvcgfhbhg", [](S s) { s.SetEndlessChallengesFailedAlltime(10); }, "10", memory},
        {"fjshdfsavdsgafwsfhcb", [](S s) { s.SetEndlessFlameWheelsInSingleRun(11); }, "11", memory},
        {"adsjflkaffdljekafds", [](S s) { s.SetEndlessFlameWheelsAlltime(12); }, "12", memory},
        {"tyeuyrqwbnvsjygdcsb", [](S s) { s.SetEndlessBestPlacementInDailyLeaderboard(13); }, "13", memory},
        {"mrksmvksgdksfgcv", [](S s) { s.SetDailyTaskProgress("[]"); }, "[]", writes},
        {"iuewbfskkjndxankhhadfxsgb", [](S s) { s.SetChangeNameAskedEndless(true); }, "True", writes},
        {"stglsflkioawhalkjg", [](S s) { s.SetShortTermGoalLevelLastShown(14); }, "14", writes},
        {"djfifjorsf", [](S s) { s.SetIsFirstStart(false); }, "False", writes},
        {"dsdcxzyj",
         [](S s) {
             // Two entries are stored as two. The list is not filled up to the number of cars on
             // the way in, only when it is read.
             s.SetCurrentEngine({1, 2});
         },
         "{\"array\":[1,2]}", writes},
        {"dsdffefaiefc", [](S s) { s.SetCurrentPaintjob({3}); }, "{\"array\":[3]}", writes},
        {"ddfgefc", [](S s) { s.SetCurrentSpoiler({4}); }, "{\"array\":[4]}", writes},
        {"exhuigoihpn", [](S s) { s.SetCurrentExhaust({5}); }, "{\"array\":[5]}", writes},
        {"tirejokpjawojiadw", [](S s) { s.SetCurrentTire({6}); }, "{\"array\":[6]}", writes},
        {"tirefbvnvbniadw", [](S s) { s.SetCurrentHoodOrnaments({7}); }, "{\"array\":[7]}", writes},
        {"frbuaapoiuroih", [](S s) { s.SetCurrentFrontBumpers({8}); }, "{\"array\":[8]}", writes},
        {"ccakaoroiaowidu", [](S s) { s.SetCurrentAccessories({-9}); }, "{\"array\":[-9]}", writes},
        {"puppcawpoinobhu", [](S s) { s.SetPartialUpgradeProgressPerCar({10}); }, "{\"array\":[10]}", writes},
        {"tpopcdgdfars", [](S s) { s.SetPreviousShownExperience(12.5f); }, "12.5", writes},
        {"leaappvgyugqq", [](S s) { s.SetPreviouslyShownGems(-5); }, "0", writes},
        {"pppowdjigkvaoy", [](S s) { s.SetPreviouslyShownCoins(-5); }, "0", writes},
        {"pelmfsmkgoemalwrk", [](S s) { s.SetDailyTaskRewardClaimed(true); }, "True", writes},
        {"dtyjtyj", [](S s) { s.SetRateMeDone(true); }, "True", writes},
        {"afdjaofad", [](S s) { s.SetRateMeLevelToAskAgain(16); }, "16", writes},
        {"lxmfqpkvmldsoas", [](S s) { s.SetRateMeAskedOnAndroid(17); }, "17", writes},
        {"vksfkwpmsvnsakfsa", [](S s) { s.SetTaskRandomizationTime(At(2001, 2, 3, 4, 5, 6)); }, "631167699060000000",
         memory},
        {"pijrhegiaaaqrt", [](S s) { s.SetCupsMenuHasBeenChosenBefore(true); }, "True", writes},
        {"emhbioauhwyogoyuf", [](S s) { s.SetEndlessMainMenuHasBeenChosenBefore(true); }, "True", writes},
        {"lcbaswougnitfogivfh",
         [](S s) {
             // Inside an array a bool is written as JSON, in lower case, whereas a single bool is
             // stored as True or False.
             s.SetLevelsChosenBefore({true, false});
         },
         "{\"array\":[true,false]}", writes},
        {"vnfinpqruybnfr", [](S s) { s.SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars(18); }, "18",
         writes},
        {"kaptpbwciojoasgp", [](S s) { s.SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(19); },
         "19", writes},
        {"tsapudibuubaupiu", [](S s) { s.SetSecretKeysAmountLastTimePlayerReachedMaximumKeyAmount(20); }, "20", writes},
        {"howgslwqagsdsakgslwCharger", [](S s) { s.PlayerSavedCarSet(Car::Charger, "1!2"); }, "1!2", writes},
        {"howgslwqagsdsakgslwPickup_1954_monster", [](S s) { s.PlayerSavedCarSet(Car::Pickup_1954_monster, "3"); }, "3",
         writes},
    };
    for (const auto& row : rows) {
        // Taken before the setter runs, so that a memory-only row can be compared with the whole
        // file. Any write at all would show, because a save contains the complete store, including
        // earlier changes that were still pending.
        const std::string before = FileBytes();
        row.set(store);
        EXPECT_EQ(store.GetStringFromData(row.key), row.text) << row.key;
        if (row.written) {
            EXPECT_EQ(OnDisk(row.key), row.text) << row.key;
        } else {
            EXPECT_EQ(FileBytes(), before) << row.key << " reached the file";
        }
    }
    // Equal counts prove that no two rows share a key and that no setter stores a second key on
    // the side.
    EXPECT_EQ(store.Data().size(), std::size(rows));
}

TEST_F(LocalDataManagerTest, ValuesComeBackInTheNextRun) {
    LocalDataManager* store = Make();
    store->SetCurrentCar(7);
    store->SetPlayerName("Zoë");
    store->SetIsFirstStart(false);
    store->SetCurrentTire({0, 3});
    // This setter and the next one change memory only, and no writing setter follows them. Their
    // values can reach the next run only through the write made when Restart() destroys the World.
    store->SetTaskRandomizationTime(At(2023, 12, 31, 23, 59, 59));
    store->SetEndlessPointsBestPointMultiplerEver(3.25f);

    store = Restart();
    EXPECT_EQ(store->CurrentCar(), 7);
    EXPECT_EQ(store->PlayerName(), "Zoë");
    EXPECT_FALSE(store->IsFirstStart());
    EXPECT_EQ(store->CurrentTire()[1], 3);
    EXPECT_EQ(store->TaskRandomizationTime(), At(2023, 12, 31, 23, 59, 59));
    // 3.25 is exact in binary and short enough for the text format, so plain equality holds after
    // the round trip.
    EXPECT_EQ(store->EndlessPointsBestPointMultiplerEver(), 3.25f);
}

TEST_F(LocalDataManagerTest, ASmallerSaveLeavesExactlyTheNewStream) {
    LocalDataManager& store = *Make();
    // Makes the first file much longer than the last one. If a save overwrote the old file in
    // place without shortening it, the tail of these 5000 characters would remain after the new
    // content.
    store.SetSnapshotJson(std::string(5000, 'x'));
    store.SetPlayerName("a long name");
    store.MyClearData();
    store.SetPlayerName("b");
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would otherwise split the macro's arguments.
    EXPECT_EQ(FileBytes(), (LocalDataManager::SerializableData{{"dfzxzxzgdfsascg"}, {"b"}}.ToBytes()));
}

// Padding happens on reading and only ever lengthens. A stored list of 30 reads as 34 with zeros
// at the end, and one of 40 keeps its 40 entries instead of being cut.
TEST_F(LocalDataManagerTest, PerCarArraysArePaddedToEveryCarWithoutBeingStored) {
    LocalDataManager& store = *Make();
    const struct {
        int stored;
        std::size_t read;
    } rows[] = {{0, 34}, {30, 34}, {34, 34}, {40, 40}};
    for (const auto& row : rows) {
        const std::vector<int> ones(static_cast<std::size_t>(row.stored), 1);
        store.SetCurrentPaintjob(ones);
        const std::vector<int> read = store.CurrentPaintjob();
        ASSERT_EQ(read.size(), row.read) << row.stored;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i], i < ones.size() ? 1 : 0) << row.stored << " stored, entry " << i;
        }
        // The stored text still has its original length, so reading did not write the padded list
        // back.
        EXPECT_EQ(store.GetStringFromData("dsdffefaiefc"), LocalDataManager::ArrayToString(ones));
    }

    store.SetPartialUpgradeProgressPerCar(std::vector<int>(30, 0));
    // Changing one car works on the padded list and stores the result. After this call the file
    // holds all 34 entries, although the list set just before had 30.
    store.SetPartialUpgradeProgressPerCar(Car::Pickup_1954_monster, 4);
    EXPECT_EQ(store.GetPartialUpgradeProgressPerCar(Car::Pickup_1954_monster), 4);
    EXPECT_EQ(store.PartialUpgradeProgressPerCar().size(), 34u);
    EXPECT_EQ(OnDisk("puppcawpoinobhu"), LocalDataManager::ArrayToString(store.PartialUpgradeProgressPerCar()));
    engine::LogCapture log;
    // Car::None has the number 35, while a list of 34 has the indexes 0 to 33. The setter logs an
    // error and leaves the list alone, and the getter answers 0 instead of reading past the end.
    store.SetPartialUpgradeProgressPerCar(Car::None, 1);
    EXPECT_TRUE(log.Contains("no entry for car 35", LogLevel::Error));
    EXPECT_EQ(store.GetPartialUpgradeProgressPerCar(Car::None), 0);
}

// This getter may correct the value it returns and save the correction at once. A missing or zero
// counter jumps to the real experience once that exceeds 3500, and a counter ahead of the real
// experience drops to it: 200 stored against 100 gives 100, in the result and in the file.
TEST_F(LocalDataManagerTest, PreviousShownExperienceFollowsTheCurrentExperience) {
    const struct {
        std::optional<float> stored;
        int xp;
        float shown;
        std::optional<std::string> storedAfter;
    } rows[] = {
        {std::nullopt, 100, 0.0f, std::nullopt},   // fresh counter, small balance: counts up from 0
        {std::nullopt, 3500, 0.0f, std::nullopt},  // the limit itself is not beyond it
        {std::nullopt, 3501, 3501.0f, "3501"},     // fresh counter, large balance: jumps to it
        {0.0f, 4000, 4000.0f, "4000"},
        {200.0f, 100, 100.0f, "100"},  // ahead of the real experience: pulled back
        {50.0f, 100, 50.0f, "50"},
        {100.0f, 100, 100.0f, "100"},
    };
    LocalDataManager& store = *Make();
    for (const auto& row : rows) {
        store.MyClearData();
        // Clearing alone is not relied on to change the file. Saving the empty store makes the
        // rows independent of their order; otherwise a row with nothing stored could find the 3501
        // of an earlier one on disk.
        store.Save();
        if (row.stored) store.SetPreviousShownExperience(*row.stored);
        EXPECT_EQ(store.PreviousShownExperience(row.xp), row.shown) << row.xp;
        EXPECT_EQ(OnDisk("tpopcdgdfars"), row.storedAfter) << row.xp;
    }
}

// Text has at most seven significant digits and switches to an exponent of at least two digits for
// values below 0.0001 or from ten million up. So 1234567.8 becomes 1234568, but 12345678 becomes
// 1.234568E+07. The literal 9999999.5f is already 10000000 as a float, since floats of that size
// are 1 apart, and is written as 1E+07.
TEST_F(LocalDataManagerTest, FloatsAreWrittenInTheGeneralFormatAndReadLeniently) {
    const struct {
        float value;
        const char* text;
    } written[] = {
        {1.0f, "1"},
        {0.1f, "0.1"},
        {1234567.8f, "1234568"},
        {1e-05f, "1E-05"},
        {1.5e10f, "1.5E+10"},
        {-2.5f, "-2.5"},
        {0.0001f, "0.0001"},
        {12345678.0f, "1.234568E+07"},
        {100.0f, "100"},
        {0.0f, "0"},
        {3.14159265f, "3.141593"},
        {-1.2345e-5f, "-1.2345E-05"},
        {9999999.5f, "1E+07"},
        {1e-45f, "1.401298E-45"},
    };
    for (const auto& row : written) EXPECT_EQ(LocalDataManager::FloatToString(row.value), row.text) << row.text;

    // Reading accepts more than writing produces: surrounding spaces, a leading plus, and commas.
    // A comma alone is a decimal point, so 1,5 is 1.5, but next to a dot it separates thousands,
    // so 1,234.5 is 1234.5. Trailing letters and numbers too large for a float give none, not a
    // partial or infinite value.
    const struct {
        const char* text;
        std::optional<float> value;
    } read[] = {
        {"1", 1.0f},        {" 2.5 ", 2.5f},       {"1E-05", 1e-05f},      {"1.5E+10", 1.5e10f},
        {"+3", 3.0f},       {"1,5", 1.5f},         {"1,234.5", 1234.5f},   {"-0.25", -0.25f},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& row : read) EXPECT_EQ(LocalDataManager::ParseFloat(row.text), row.value) << row.text;

    LocalDataManager& store = *Make();
    // Stores the text directly, past the typed setter, to reach the getter with something it
    // cannot parse. The answer is the same 1 as when nothing is stored.
    store.SaveStringToData("ebpmebampfioanrbh", "garbage");
    EXPECT_EQ(store.EndlessPointsBestPointMultiplerEver(), 1.0f);
}

TEST_F(LocalDataManagerTest, DateTimesAreLocalTicksAndOtherTextsConvertOrGiveTheDefault) {
    // A tick is 100 nanoseconds, counted from the start of year 1. The start of 1970 is 719162
    // days later, which is 62135596800 seconds and, times ten million, the number expected here.
    // No zone offset is applied in either direction.
    const struct {
        DateTime value;
        const char* ticks;
    } dates[] = {
        {At(1, 1, 1, 0, 0, 0), "0"},
        {At(1970, 1, 1, 0, 0, 0), "621355968000000000"},
        {At(2001, 2, 3, 4, 5, 6), "631167699060000000"},
    };
    for (const auto& row : dates) {
        EXPECT_EQ(LocalDataManager::DateTimeToString(row.value), row.ticks);
        EXPECT_EQ(LocalDataManager::ParseDateTime(row.ticks), row.value) << row.ticks;
    }
    // The large number is the first tick after the year 9999: 3652059 days of 86400 seconds, times
    // ten million. It and -1 lie just outside the range on either side and are refused, not
    // clamped.
    for (const char* bad : {"-1", "3155378976000000000", "soon", ""}) {
        EXPECT_EQ(LocalDataManager::ParseDateTime(bad), std::nullopt) << bad;
    }

    // 2147483648 is one more than an int can hold. It gives none instead of wrapping or being
    // clamped, and 4.0 is refused although its value is whole.
    const struct {
        const char* text;
        std::optional<int> value;
    } ints[] = {{"42", 42},        {" -7 ", -7}, {"+5", 5}, {"2147483648", std::nullopt}, {"4.0", std::nullopt},
                {"", std::nullopt}};
    for (const auto& row : ints) EXPECT_EQ(LocalDataManager::ParseInt(row.text), row.value) << row.text;

    // Case and surrounding spaces do not matter, but only the two words count; a 1 is not taken as
    // true.
    const struct {
        const char* text;
        std::optional<bool> value;
    } bools[] = {{"True", true}, {"FALSE", false}, {" true ", true}, {"1", std::nullopt}, {"yes", std::nullopt}};
    for (const auto& row : bools) EXPECT_EQ(LocalDataManager::ParseBool(row.text), row.value) << row.text;

    // One bad element refuses the whole list, so the caller gets its default and not a partly
    // filled result. 4294967296 is 2 to the power of 32 and would turn into 0 if it were simply
    // cut down to 32 bits. The list must also sit in an object under the name array.
    const struct {
        const char* text;
        std::optional<std::vector<int>> value;
    } arrays[] = {{"{\"array\":[1,-2]}", std::vector<int>{1, -2}},
                  {"{ \"array\" : [ ] }", std::vector<int>{}},
                  {"{\"array\":[1.5]}", std::nullopt},
                  {"{\"array\":[4294967296]}", std::nullopt},
                  {"{\"array\":null}", std::nullopt},
                  {"[1,2]", std::nullopt},
                  {"{\"array\":[1,", std::nullopt}};
    for (const auto& row : arrays) {
        EXPECT_EQ(LocalDataManager::ArrayFromString<int>(row.text), row.value) << row.text;
    }

    LocalDataManager& store = *Make();
    // The current car is stored as a number, so a car's name does not parse and the getter returns
    // its default of 1.
    store.SaveStringToData("gkaljjhfjnghmnghm", "Charger");
    store.SaveStringToData("djfifjorsf", "maybe");
    store.SaveStringToData("dsdcxzyj", "{broken");
    store.SaveStringToData("vksfkwpmsvnsakfsa", "tomorrow");
    EXPECT_EQ(store.CurrentCar(), 1);
    EXPECT_TRUE(store.IsFirstStart());
    EXPECT_EQ(store.CurrentEngine(), std::vector<int>(34, 0));
    // Passes its own fallback, because the default of TaskRandomizationTime() changes from day to
    // day and could not be written here as a constant.
    EXPECT_EQ(store.GetDateTimeFromData("vksfkwpmsvnsakfsa", At(2000, 1, 1, 0, 0, 0)), At(2000, 1, 1, 0, 0, 0));
}

// None of these files holds a complete pair under one of the store's keys, so nothing can be
// salvaged and the store has to start empty. The row with two keys and one value is written by
// ToBytes() itself: it is the mismatch of the two lists that makes it damaged.
TEST_F(LocalDataManagerTest, ADamagedSaveFileIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string good = LocalDataManager::SerializableData{{"gkaljjhfjnghmnghm"}, {"5"}}.ToBytes();
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"foreign", "PK\x03\x04 not a save"},
        {"Values shorter than Keys", LocalDataManager::SerializableData{{"a", "b"}, {"1"}}.ToBytes()},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        // The previous row's store has to be gone before the folder is emptied, because a store
        // that is being destroyed may still write its pending changes.
        world.reset();
        for (const auto& name : folder.Files()) std::filesystem::remove(folder / name);
        WriteFile(row.bytes);
        // Has to exist before Make(), since the file is read and the damage logged while the
        // component is being added.
        engine::LogCapture log;
        world = std::make_unique<engine::World>();
        LocalDataManager& store = *Make();
        EXPECT_TRUE(store.Data().empty()) << row.name;
        EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error)) << row.name;
        const auto files = folder.Files();
        ASSERT_EQ(files.size(), 1u) << row.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the name is left open.
        EXPECT_EQ(files[0].rfind("data.dat.damaged-", 0), 0u) << files[0];

        // Usable at once; the damaged bytes stay as they were.
        store.SetCurrentCar(9);
        EXPECT_EQ(OnDisk("gkaljjhfjnghmnghm"), "9") << row.name;
        std::string kept;
        std::string error;
        // Compared byte for byte below, after the store has already saved again, so the new save
        // must not have touched the file kept aside.
        engine::AtomicFile::Read(folder / files[0], 1 << 20, kept, error);
        EXPECT_EQ(kept, row.bytes) << row.name;
    }
}

// Three events write pending changes: quitting, pausing and destruction. Each step changes a
// different key, so a write made by an earlier step cannot make a later check pass.
TEST_F(LocalDataManagerTest, QuittingPausingOrDestroyingWritesPendingMemoryChanges) {
    LocalDataManager* store = Make();
    store->SetEndlessFlipsAlltime(5);
    // Shows that the change is still pending; without this the check after quitting would prove
    // nothing.
    EXPECT_EQ(OnDisk("dsjflkahdflasdflkhlklb"), std::nullopt);
    engine::Application::ReportQuitting();
    EXPECT_EQ(OnDisk("dsjflkahdflasdflkhlklb"), "5");
    EXPECT_FALSE(store->Dirty());

    store->SetTaskRandomizationTime(At(2020, 5, 6, 7, 8, 9));
    engine::Application::ReportPause(true);
    engine::Application::ReportPause(false);
    EXPECT_EQ(OnDisk("vksfkwpmsvnsakfsa"), LocalDataManager::DateTimeToString(At(2020, 5, 6, 7, 8, 9)));

    store->SetEndlessBackFlipsAlltime(6);
    world.reset();
    EXPECT_EQ(OnDisk("uyewrvcshgvdshkfds"), "6");
}

TEST_F(LocalDataManagerTest, AFailedWriteKeepsThePreviousFileAndALaterWriteWorks) {
    LocalDataManager& store = *Make();
    store.SetCurrentCar(3);
    const std::string before = FileBytes();
    // Arms a failure for the next write only, so the save triggered by SetRateMeDone() further
    // down goes through again.
    engine::AtomicFile::FailNextWriteAt(20);
    {
        engine::LogCapture log;
        store.SetCurrentCar(4);
        EXPECT_TRUE(log.Contains("Save file not written", LogLevel::Error));
    }
    EXPECT_EQ(FileBytes(), before);
    // The failed save leaves no temporary file and no data.dat.prev behind, only the save and
    // checksum written for car 3.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"data.dat", "data.dat.sum"}));
    EXPECT_EQ(store.CurrentCar(), 4);
    // The change stays marked as pending after the failure, so the value is not lost to later
    // saves.
    EXPECT_TRUE(store.Dirty());

    store.SetRateMeDone(true);
    // A save always writes the whole store, so the car that failed to reach the file earlier
    // arrives with the next successful write of an unrelated key.
    EXPECT_EQ(OnDisk("gkaljjhfjnghmnghm"), "4");
    EXPECT_EQ(OnDisk("dtyjtyj"), "True");
}

TEST_F(LocalDataManagerTest, TheFirstStoreIsTheInstanceAndOutlivesSceneChanges) {
    LocalDataManager* first = Make();
    EXPECT_EQ(LocalDataManager::Instance, first);
    // The store moves its object to the persistent scene, which is what lets it outlive a scene
    // change.
    EXPECT_EQ(first->gameObject().GetScene(), world->PersistentScene());
    first->SetCurrentCar(2);

    Make();
    EXPECT_EQ(LocalDataManager::Instance, first);
    // A duplicate store never becomes the Instance, but its object is expected to be gone only
    // after a frame has run, hence the tick before looking at the scene.
    world->Tick(1.0 / 60.0);
    EXPECT_EQ(engine::GameObject::Find("Store"), &first->gameObject());
    std::vector<LocalDataManager*> stores;
    world->FindObjectsOfType(stores);
    EXPECT_EQ(stores, std::vector<LocalDataManager*>{first});

    world.reset();
    // The pointer has to be cleared with its World. Otherwise the first store of the next World,
    // as in Restart(), would meet a dangling Instance.
    EXPECT_EQ(LocalDataManager::Instance, nullptr);
}

TEST_F(LocalDataManagerTest, TheSaveFileLivesInTheDataFolder) {
    // The trailing slash is deliberate input: the paths below must come out with exactly one
    // separator between folder and file name.
    engine::Application::SetPersistentDataPath(folder.Path().string() + "/");
    EXPECT_EQ(Common::DonotDestroy::FolerPath(), folder.Path().string());
    EXPECT_EQ(LocalDataManager::SaveFilePath(), folder.Path().string() + "/data.dat");
    EXPECT_EQ(Common::DonotDestroy::DriverFolder(), folder.Path().string() + "/Drives");
    Make()->SetCurrentCar(2);
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"data.dat", "data.dat.sum"}));
}

// Having nowhere to save is a supported mode: the store warns when it is created, getters and
// setters go on working from memory, and Save() reports false.
TEST_F(LocalDataManagerTest, WithoutADataFolderTheStoreStaysInMemory) {
    engine::Application::SetPersistentDataPath("");
    engine::LogCapture log;
    LocalDataManager& store = *Make();
    EXPECT_TRUE(log.Contains("kept in memory only", LogLevel::Warning));
    store.SetCurrentCar(2);
    EXPECT_EQ(store.CurrentCar(), 2);
    EXPECT_FALSE(store.Save());
}

}  // namespace

namespace {

// Adds access by name to the files next to data.dat: its checksum in .sum, and the save before it
// in .prev with a .sum of its own.
class LocalDataManagerRecoveryTest : public LocalDataManagerTest {
protected:
    std::string Read(const std::string& name) const {
        std::string bytes, error;
        engine::AtomicFile::Read(folder / name, LocalDataManager::MaxFileBytes, bytes, error);
        return bytes;
    }
};

TEST_F(LocalDataManagerRecoveryTest, EachSaveKeepsItsChecksumAndThePreviousGoodSave) {
    LocalDataManager& store = *Make();
    store.SetCurrentCar(3);
    const std::string first = FileBytes();
    store.SetCurrentCar(4);
    EXPECT_EQ(Read("data.dat.prev"), first);
    EXPECT_EQ(Read("data.dat.sum"), engine::FileChecksum::Encode(FileBytes()));
    EXPECT_EQ(Read("data.dat.prev.sum"), engine::FileChecksum::Encode(first));
    // Writing the same store again keeps the real previous generation.
    store.Save();
    // Had the repeated save moved the files along, data.dat.prev would now hold car 4 as well and
    // the last state that differs, car 3, would be gone.
    EXPECT_EQ(Read("data.dat.prev"), first);
}

TEST_F(LocalDataManagerRecoveryTest, ASaveWithoutAChecksumFileReadsAsBefore) {
    WriteFile(LocalDataManager::SerializableData{{"gkaljjhfjnghmnghm"}, {"5"}}.ToBytes());
    engine::LogCapture log;
    LocalDataManager& store = *Make();
    EXPECT_EQ(store.CurrentCar(), 5);
    // A missing checksum file alone is no sign of damage, so a save without one loads without a
    // warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The first save of such a file makes it the previous good save.
    const std::string handMade = FileBytes();
    store.SetCurrentCar(6);
    EXPECT_EQ(Read("data.dat.prev"), handMade);
}

TEST_F(LocalDataManagerRecoveryTest, ADamagedSaveWhosePreviousSaveIsBadTooKeepsItsReadableKnownKeys) {
    const std::string snapshot = R"({"Coins":5,"PlayerData":{"LevelData":{"0":{"stars":3,"time":12}}}})";
    // The unknownkey pair is in no expected result, since salvage keeps only keys the store uses.
    // It sits in the middle so that dropping it also shows that the later values stay matched to
    // their own keys.
    const LocalDataManager::SerializableData good{
        {"gkaljjhfjnghmnghm", "tovasKellinar", "unknownkey", "dtyjtyj", "afdjaofad"},
        {"7", snapshot, "x", "True", "7"}};
    const std::string bytes = good.ToBytes();
    const auto at = [&](const std::string& text) { return bytes.find(text); };
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::string, std::string>> kept;
    };
    // Replaces one byte in a copy and keeps the length, so everything else in the file stays where
    // it was.
    auto changed = [&](std::size_t offset, char to) {
        std::string b = bytes;
        b[offset] = to;
        return b;
    };
    // The length row relies on each text being preceded by its length in one byte. The snapshot
    // has 66 characters, so that byte becomes 75 and the read would swallow nine bytes of what
    // follows. The truncated row ends after the first two letters of True, so that value is
    // incomplete and is dropped.
    const Row rows[] = {
        // A changed letter inside a key name: that key is no longer one of ours, every other pair stays.
        {"a key name",
         changed(at("gkaljjhfjnghmnghm") + 3, 'X'),
         {{"tovasKellinar", snapshot}, {"dtyjtyj", "True"}, {"afdjaofad", "7"}}},
        // A changed value text: the structure is whole, so the pairs stay (the typed getters judge the text).
        {"a value text",
         changed(at("True"), 'F'),
         {{"gkaljjhfjnghmnghm", "7"}, {"tovasKellinar", snapshot}, {"dtyjtyj", "Frue"}, {"afdjaofad", "7"}}},
        // A damaged length inside the snapshot: the pairs before it stay, it and everything after it go.
        {"a value length",
         changed(at(snapshot) - 1, static_cast<char>(snapshot.size() + 9)),
         {{"gkaljjhfjnghmnghm", "7"}}},
        // Cut in the middle of the values: what was read before the cut, less the element cut into.
        {"truncated", bytes.substr(0, at("True") + 2), {{"gkaljjhfjnghmnghm", "7"}, {"tovasKellinar", snapshot}}},
        {"foreign", "PK\x03\x04 not a save", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.reset();
        for (const auto& name : folder.Files()) std::filesystem::remove(folder / name);
        WriteFile(row.bytes);
        std::string error;
        // The checksum is taken from the undamaged bytes. Two of the rows still parse as a whole,
        // and without a checksum file they would load as ordinary saves; the mismatch is what
        // exposes them.
        ASSERT_TRUE(engine::FileChecksum::Write(folder / "data.dat", bytes, error));
        // Takes away the better choice, the previous save, so that the store has to fall back on
        // salvaging pairs from the damaged file.
        ASSERT_TRUE(engine::AtomicFile::Write(folder / "data.dat.prev", "broken too", error));
        engine::LogCapture log;
        world = std::make_unique<engine::World>();
        LocalDataManager& store = *Make();
        // The comparison includes order: the salvaged pairs keep the order they had in the file.
        EXPECT_EQ(store.Data(), row.kept);
        EXPECT_TRUE(log.Contains(row.kept.empty() ? "Nothing of the damaged save" : "Salvaged", LogLevel::Error));
        EXPECT_TRUE(log.Contains("is damaged too", LogLevel::Error));
        // Both damaged files are kept for whoever wants to look at them.
        int kept = 0;
        for (const auto& name : folder.Files()) kept += name.find(".damaged-") != std::string::npos;
        EXPECT_EQ(kept, 2);
    }
}

// Temporary names end in a process id and a number. Leftovers are removed when their process no
// longer runs, and this covers other files in the folder too, such as preferences.dat.
TEST_F(LocalDataManagerRecoveryTest, StaleTemporaryFilesOfKilledWritesAreRemovedAtStart) {
    std::string error;
    // A process id that cannot run: above the kernel's limit.
    ASSERT_TRUE(engine::AtomicFile::Write(folder / "data.dat.tmp-99999999-3", "half", error));
    ASSERT_TRUE(engine::AtomicFile::Write(folder / "preferences.dat.tmp-99999999-0", "half", error));
    // Carries the id of this running process, so it may be a write still in progress and has to
    // stay.
    const std::string own = "data.dat.tmp-" + std::to_string(::getpid()) + "-77";
    ASSERT_TRUE(engine::AtomicFile::Write(folder / own, "being written", error));
    // Resembles the pattern, but its last part is not a number, so it must be left alone.
    ASSERT_TRUE(engine::AtomicFile::Write(folder / "notes.tmp-1-x", "not ours", error));
    engine::LogCapture log;
    Make();
    EXPECT_TRUE(log.Contains("data.dat.tmp-99999999-3, left by a write that did not finish", LogLevel::Warning));
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{own, "notes.tmp-1-x"}));
}

}  // namespace
