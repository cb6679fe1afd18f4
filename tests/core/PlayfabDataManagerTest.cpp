// The profile over the game's real scenes: the load on the base scene's
// first frame, the coalesced save, damaged snapshots, the progress wipe.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/SceneController.h"
#include "core/SnapShot.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "services/DonotDestroy.h"
#include "support/CountingAllocator.h"
#include "support/TestSession.h"

namespace {

using engine::test::TempDataFolder;

// Runs the profile through whole game sessions over a temporary data folder and compares what it
// holds in memory with what reaches the save file. Start boots the start-up scene, lets a test
// prepare the store, then ticks frames until the base scene has brought in PlayfabDataManager. A
// change to the profile marks a save as pending, and the end of the frame writes the snapshot into
// the store's file, which the helpers here read back from disk. Stop or another Boot ends the
// session but leaves the folder, so the next Start sees the earlier save; `world` and `profile`
// are valid only while their session lives.
class PlayfabDataManagerTest : public ::testing::Test {
protected:
    /// Boots the game up to its menu; `beforeBase` runs while only the start-up scene is in.
    void Start(bool returningPlayer = true, const std::function<void()>& beforeBase = {}) {
        Boot();
        // Must come after Boot, which brings in the store, and before the frames below, in which
        // the game chooses its way in. Left as a first start, the game goes to level scene "0", as
        // the progress wipe test shows.
        if (returningPlayer) LocalDataManager::Instance->SetIsFirstStart(false);
        // The profile has not been loaded yet, so whatever the hook puts into the store is what
        // the load will find.
        if (beforeBase) beforeBase();
        Frames(20);
        profile = PlayfabDataManager::Instance;
        ASSERT_NE(profile, nullptr);
    }
    void Boot() {
        // The old session has to end first: the assignment below would otherwise build the new one
        // while the old one was still alive, and both would share the static instances.
        session.reset();
        session = std::make_unique<app::GameSession>(test_support::TestSession{.scene = "Startup"});
        world = &session->World();
        ASSERT_TRUE(session->Started()) << session->Error();
    }
    // Ends the session and clears the pointers into it. The data folder belongs to the fixture and
    // stays, so a following Start behaves like the next launch of the game.
    void Stop() {
        session.reset();
        world = nullptr;
        profile = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    LocalDataManager& Store() { return *LocalDataManager::Instance; }

    /// The save file's record, as a fresh start would read it.
    std::optional<LocalDataManager::SerializableData> SaveFile() const {
        std::string bytes;
        std::string error;
        // Reads the file itself and not the running store, so a value that is only in memory
        // cannot pass for a saved one. A file that is absent, too large or unreadable gives
        // nullopt, and the error text is dropped.
        if (engine::AtomicFile::Read(data / "data.dat", LocalDataManager::MaxFileBytes, bytes, error) !=
            engine::AtomicFile::ReadStatus::Ok) {
            return std::nullopt;
        }
        return LocalDataManager::SerializableData::FromBytes(bytes, error);
    }
    std::optional<std::string> SnapshotOnDisk() const {
        const auto file = SaveFile();
        if (!file) return std::nullopt;
        // Keys and Values are parallel lists: the value of a key stands at the same index.
        for (std::size_t i = 0; i < file->Keys.size(); ++i) {
            if (file->Keys[i] == LocalDataManager::SNAPSHOT_KEY()) return file->Values[i];
        }
        return std::nullopt;
    }
    // Empty when there is no file, when the file holds no snapshot, or when its text does not
    // parse; tests therefore assert on it before they look inside.
    std::optional<SnapShot> SnapshotRecordOnDisk() const {
        const auto text = SnapshotOnDisk();
        return text ? SnapShot::FromJson(*text) : std::nullopt;
    }

    // Declared before the session and so destroyed after it: the folder is still there while the
    // session shuts down.
    TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
    engine::World* world = nullptr;
    PlayfabDataManager* profile = nullptr;
};

// Uses Boot and single frames because Start would run past the moment in question. The loop stops
// right after the frame in which the manager appeared, and by then the save must already be on
// disk with nothing pending.
TEST_F(PlayfabDataManagerTest, FirstStartSavesTheFreshProfileAtTheEndOfItsFirstFrame) {
    Boot();
    int frames = 0;
    // The limit of 60 frames keeps a manager that never appears from hanging the test; the
    // assertion after the loop then reports it.
    while (!PlayfabDataManager::Instance && frames++ < 60) {
        EXPECT_FALSE(Store().SnapshotJson());
        Frames(1);
    }
    ASSERT_NE(PlayfabDataManager::Instance, nullptr);
    EXPECT_FALSE(PlayfabDataManager::Instance->IsSavePending());
    const auto saved = SnapshotRecordOnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coins, 0);
    EXPECT_EQ(saved->Gems, 0);
    EXPECT_EQ(saved->PlayerName, "玩家");
    EXPECT_EQ(saved->PlayerData.OwnedItems, std::vector<int>{101});  // the catalogue's default car
    EXPECT_EQ(saved->PlayerData.XpData, XpData{});
    EXPECT_TRUE(saved->PlayerData.LevelData.empty());
}

// Mixes three ways to change progress: the profile's setters, direct writes into PlayerData, and
// values kept in the store. The direct writes are carried along by the save that the setters ask
// for, since a save takes the whole record.
TEST_F(PlayfabDataManagerTest, SecondStartRestoresTheSavedProfile) {
    Start();
    profile->SetCoins(1234);
    profile->SetGems(56);
    profile->AddXP(4100);
    profile->PlayerData.LevelData["10000"] = {3, 42.5f, {101}};
    profile->PlayerData.CarLevelData[Car::Charger] = 2;
    profile->PlayerData.SecretCollectibles["10000"] = {0, 2};
    // The quarter shows that the full double survives: a float could not hold this many digits.
    profile->PlayerData.endlessTodayBestScoreTime = 1709629622000.25;
    profile->SetCupResult(4, 1);
    Store().SetEndlessFlipsAlltime(12);
    Store().SetPlayerName("Tova");
    Frames(1);
    // Copied after the frame, because the save brings the store's endless statistics into the
    // record: the 12 flips were set on the store and are expected here. It must be a copy, as Stop
    // destroys the profile.
    const PlayerData saved = profile->PlayerData;
    EXPECT_EQ(saved.EndlessData.EndlessFlipsAlltime, 12);

    Stop();
    Start();
    EXPECT_EQ(profile->Coins(), 1234);
    EXPECT_EQ(profile->Gems(), 56);
    EXPECT_EQ(profile->XP(), 4100);
    EXPECT_EQ(profile->PlayerData, saved);
    EXPECT_EQ(profile->PlayerName(), "Tova");
    EXPECT_EQ(Store().PreviousShownExperience(profile->XP()), 4100.0f);
}

TEST_F(PlayfabDataManagerTest, ChangesOfOneFrameAreWrittenTogetherAtItsEnd) {
    Start();
    const auto before = SnapshotOnDisk();
    profile->SetCoins(10);
    profile->SetGems(3);
    profile->AddXP(50);
    // Even an explicit request to save only marks it as pending, like the setters before it.
    profile->SavePlayfabdataLocally(true);
    EXPECT_TRUE(profile->IsSavePending());
    EXPECT_EQ(SnapshotOnDisk(), before);  // nothing is written during the frame
    Frames(1);
    EXPECT_FALSE(profile->IsSavePending());
    const auto saved = SnapshotRecordOnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coins, 10);
    EXPECT_EQ(saved->Gems, 3);
    EXPECT_EQ(saved->PlayerData.XpData.XP, 50);
}

// A key found in a running level is saved in that frame's end: the save writes the live record through
// kept buffers, so once they have grown it allocates nothing, and the file is still the store's own stream.
TEST_F(PlayfabDataManagerTest, RepeatedSavesAllocateNothingAndWriteTheWholeStore) {
    Start();
    std::vector<int>& keys = profile->PlayerData.SecretCollectibles["7"];
    keys.reserve(16);
    long long allocations = 0;
    // Only the save itself is measured: the new key is added before the counter is read, and the
    // file is read back after the sum is taken, since reading allocates too. Keys 0 and 1 let the
    // buffers grow; keys 2 to 5 must add nothing.
    for (int key = 0; key < 6; ++key) {
        keys.push_back(key);
        const long long before = test_support::AllocationCount().load();
        // Saves at once, without waiting for the end of a frame, so the file can be checked on the
        // next line.
        profile->JsonifySnapshotData();
        if (key >= 2) allocations += test_support::AllocationCount().load() - before;  // two saves size them
        const auto saved = SnapshotRecordOnDisk();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->PlayerData.SecretCollectibles.at("7").size(), static_cast<std::size_t>(key + 1));
    }
    EXPECT_EQ(allocations, 0);

    // Rebuilds the file from the store's live entries, in the store's own order, and compares
    // bytes: writing through the kept buffers must give the same stream as ToBytes.
    LocalDataManager::SerializableData expected;
    for (const auto& [key, value] : Store().Data()) {
        expected.Keys.push_back(key);
        expected.Values.push_back(value);
    }
    std::string bytes;
    std::string error;
    ASSERT_EQ(engine::AtomicFile::Read(data / "data.dat", LocalDataManager::MaxFileBytes, bytes, error),
              engine::AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(bytes, expected.ToBytes());
}

TEST_F(PlayfabDataManagerTest, AFailedWriteIsLoggedAndLaterSavesStillHappen) {
    Start();
    const auto before = SnapshotOnDisk();
    profile->SetCoins(10);
    profile->SetGems(3);
    // Makes one write fail, the next one. It is armed after the changes because the write happens
    // at the end of the frame below.
    engine::AtomicFile::FailNextWriteAt(0);
    {
        engine::LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains("was not written", engine::LogLevel::Error));
    }
    // Two changes, one failed write: a second write in that frame would have reached the disk.
    EXPECT_EQ(SnapshotOnDisk(), before);
    profile->SetCoins(20);
    Frames(1);
    const auto saved = SnapshotRecordOnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coins, 20);
    // The gems were not set again after the failed write. They reach the disk now because each
    // save writes the complete record and not just the latest change.
    EXPECT_EQ(saved->Gems, 3);
}

// No frame runs between the change and the check, so the pause itself must have written the save.
// The resume follows at once so that the application is not left paused.
TEST_F(PlayfabDataManagerTest, PendingSaveIsWrittenWhenTheGameGoesToTheBackground) {
    Start();
    profile->SetCoins(42);
    engine::Application::ReportPause(true);
    engine::Application::ReportPause(false);
    EXPECT_FALSE(profile->IsSavePending());
    const auto saved = SnapshotRecordOnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coins, 42);
}

TEST_F(PlayfabDataManagerTest, UnreadableSnapshotIsKeptAsideAndNotOverwrittenByTheEmptyProfile) {
    // Cut off inside the list. The coins in front of the cut are readable but are not salvaged:
    // the profile starts from 0.
    const std::string damaged = R"({"Coins": 900, "PlayerData": {"OwnedItems": [101, 1003)";
    // Opened before Start because the load, and with it the message, happens inside Start.
    engine::LogCapture log;
    Start(true, [&] { Store().SetSnapshotJson(damaged); });
    EXPECT_TRUE(log.Contains("could not be read", engine::LogLevel::Error));
    EXPECT_EQ(profile->Coins(), 0);
    EXPECT_EQ(profile->PlayerData.OwnedItems, std::vector<int>{101});
    // The profile already holds the default car and has run for many frames, yet neither the store
    // nor the file has lost the old text.
    EXPECT_EQ(Store().SnapshotJson(), damaged);
    EXPECT_EQ(SnapshotOnDisk(), damaged);

    const std::string copy = profile->DamagedSnapshotCopy();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), data.Path());
    // Binary mode keeps line ends from being translated, so the copy is compared byte for byte.
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

    // The next start meets the same text: it finds its copy instead of adding another.
    profile->DeserializeSnapshotJson();
    EXPECT_EQ(profile->DamagedSnapshotCopy(), copy);
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        // The comparison is true only for names that begin with the prefix and adds 1 for each of
        // them.
        copies += entry.path().filename().string().rfind("snapshot-damaged-", 0) == 0;
    }
    EXPECT_EQ(copies, 1);

    // The player's new progress is saved as usual; the old text lives on in the copy.
    profile->SetCoins(7);
    Frames(1);
    const auto saved = SnapshotRecordOnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coins, 7);
}

TEST_F(PlayfabDataManagerTest, UnreadableSnapshotThatCannotBeKeptAsideIsNeverWrittenOver) {
    Start();
    const std::string damaged = "{\"Coins\": 900, broken";
    Store().SetSnapshotJson(damaged);
    // Armed after the damaged text is stored and directly before the load, so that the copy is the
    // write that fails.
    engine::AtomicFile::FailNextWriteAt(0);  // the copy beside the save file
    engine::LogCapture log;
    profile->DeserializeSnapshotJson();
    EXPECT_TRUE(log.Contains("nor kept aside", engine::LogLevel::Error));
    EXPECT_TRUE(profile->DamagedSnapshotCopy().empty());
    // With a copy in place, this change would replace the damaged text, as in the test before.
    // Without one, the text in the store is the last trace of the progress, so the save must leave
    // it alone.
    profile->SetCoins(5);
    Frames(1);
    EXPECT_EQ(Store().SnapshotJson(), damaged);
}

TEST_F(PlayfabDataManagerTest, LoadFillsInMissingRecordsAndResetsTheEndlessStatistics) {
    // The store starts with statistics of its own, while the snapshot has no EndlessData. The load
    // takes the missing record as zeros and puts these into the store, so 9 and 3.5 are gone
    // afterwards.
    Start(true, [&] {
        Store().SetEndlessFlipsAlltime(9);
        Store().SetEndlessPointsBestPointMultiplerEver(3.5f);
        Store().SetSnapshotJson(
            R"({"Coins":3,"PlayerData":{"OwnedItems":[101],"XpData":{"XP":10,"Level":0}},"PlayerName":"Tova"})");
    });
    EXPECT_EQ(profile->Coins(), 3);
    // Asked before the next check on purpose: looking up a cup without a result gives 0 and must
    // not add an entry to Cups.
    EXPECT_EQ(profile->GetCupResult(4), 0);
    EXPECT_TRUE(profile->PlayerData.Cups.empty());
    EXPECT_EQ(profile->PlayerData.EndlessData, EndlessData{});
    EXPECT_EQ(Store().EndlessFlipsAlltime(), 0);
    EXPECT_EQ(Store().EndlessPointsBestPointMultiplerEver(), 0.0f);
    EXPECT_EQ(profile->PlayerName(), "Tova");
}

TEST_F(PlayfabDataManagerTest, WalletClampsAtZeroAndAnnouncesEveryAssignment) {
    Start();
    struct Case {
        int assigned;
        int expected;
    };
    // The second 5 assigns the value already held: it must still raise the event, so the number of
    // events equals the number of assignments.
    const Case cases[] = {{-10, 0}, {5, 5}, {5, 5}, {0, 0}};
    int coinEvents = 0;
    int gemEvents = 0;
    auto coinSub = profile->OnCoinsValueChanged.Add([&] { ++coinEvents; });
    auto gemSub = profile->OnGemsValueChanged.Add([&] { ++gemEvents; });
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        profile->SetCoins(c.assigned);
        profile->SetGems(c.assigned);
        EXPECT_EQ(profile->Coins(), c.expected);
        EXPECT_EQ(profile->Gems(), c.expected);
        EXPECT_EQ(coinEvents, n);
        EXPECT_EQ(gemEvents, n);
        EXPECT_TRUE(profile->IsSavePending());
    }
}

TEST_F(PlayfabDataManagerTest, CupResultKeepsTheBestPlace) {
    Start();
    struct Case {
        int stored;  // 0: none
        int result;
        int expected;
    };
    // A lower place is better, but 0 means no result and must not win as the smallest number:
    // nothing and then 2 gives 2, 1 and then 2 stays 1, 3 and then 2 becomes 2. Only place 1
    // counts as finished.
    const Case cases[] = {{0, 2, 2}, {1, 2, 1}, {3, 2, 2}, {2, 2, 2}};
    for (const Case& c : cases) {
        profile->PlayerData.Cups.clear();
        if (c.stored) profile->PlayerData.Cups["4"] = c.stored;
        profile->SetCupResult(4, c.result);
        EXPECT_EQ(profile->GetCupResult(4), c.expected) << c.stored << " then " << c.result;
        EXPECT_EQ(profile->GetIsCupFinished(4), c.expected == 1);
    }
}

TEST_F(PlayfabDataManagerTest, ExperienceSetsTheLevelAndLeavesTheSaveToTheCaller) {
    Start();
    struct Case {
        int add;
        int totalXp;
        int level;  // experience level minus one
    };
    // The rows build on each other, so their order matters. They sit on both sides of each step of
    // 3500: 3499 is level 0, 3500 is level 1, 6999 is still 1 and 7000 is 2. A negative amount
    // takes the level back down.
    const Case cases[] = {{3499, 3499, 0}, {1, 3500, 1}, {3499, 6999, 1}, {1, 7000, 2}, {-7000, 0, 0}};
    int events = 0;
    auto sub = profile->OnExperienceValueChanged.Add([&] { ++events; });
    for (const Case& c : cases) {
        profile->AddXP(c.add);
        EXPECT_EQ(profile->XP(), c.totalXp);
        EXPECT_EQ(profile->PlayerData.XpData.Level, c.level) << c.totalXp;
        EXPECT_FALSE(profile->IsSavePending());
    }
    EXPECT_EQ(events, 5);
}

TEST_F(PlayfabDataManagerTest, DefaultItemsAreAddedOnceAfterWhatIsOwned) {
    Start();
    profile->PlayerData.OwnedItems = {1003};
    profile->GiveDefaultOpenItems();
    profile->GiveDefaultOpenItems();
    EXPECT_EQ(profile->PlayerData.OwnedItems, (std::vector<int>{1003, 101}));
}

TEST_F(PlayfabDataManagerTest, ProgressWipeRemovesSaveGhostsAndPreferencesAndTheNextStartIsAFirstStart) {
    Start();
    profile->SetCoins(500);
    profile->PlayerData.LevelData["0"] = {3, 20.0f, {101}};
    Store().SetCurrentCar(static_cast<int>(Car::Camaro));
    // Brings the progress onto the disk first, so that the wipe has something there to remove.
    Frames(1);
    const std::filesystem::path ghosts = Common::DonotDestroy::DriverFolder();
    std::filesystem::create_directories(ghosts / "old");
    std::ofstream(ghosts / "_0_1.drive") << "ghost";
    // A file in a subfolder: the wipe must empty the ghost folder all the way down but keep the
    // folder itself.
    std::ofstream(ghosts / "old" / "_3_1.drive") << "ghost";
    // Of these four preferences, the data version and the login id must outlive the wipe; the
    // other two must go.
    OptionsHelper::SetDataVersion(7);
    OptionsHelper::SetLoginUserId("u1");
    OptionsHelper::SetHasUpgradeTutorialShowed(true);
    OptionsHelper::SetColumnsUnlocked(4);

    profile->ClearBetaData();
    Frames(1);

    EXPECT_TRUE(std::filesystem::is_directory(ghosts));
    EXPECT_TRUE(std::filesystem::is_empty(ghosts));
    const auto file = SaveFile();
    ASSERT_TRUE(file);
    // The frame after the wipe saves a fresh profile, so the snapshot is the one key left; the
    // current car and the first-start mark are gone with the rest.
    EXPECT_EQ(file->Keys, std::vector<std::string>{std::string(LocalDataManager::SNAPSHOT_KEY())});
    const auto saved = SnapshotRecordOnDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coins, 0);
    EXPECT_TRUE(saved->PlayerData.LevelData.empty());
    EXPECT_EQ(saved->PlayerData.OwnedItems, std::vector<int>{101});
    const engine::PreferencesStore preferences(data.Path());  // as written to the disk
    ASSERT_EQ(preferences.All().size(), 2u);
    EXPECT_EQ(preferences.GetInt("DataVersion"), 7);
    EXPECT_EQ(preferences.GetString("LoginUserId"), "u1");

    Stop();
    // Boot and not Start, because Start would mark the player as returning and hide what is
    // checked here.
    Boot();
    Frames(20);
    EXPECT_TRUE(SceneController::Instance->StartedAsFirstStart());
    EXPECT_EQ(SceneController::Instance->currentlyLoadedSceneName, "0");
}

struct CountryReplyCase {
    const char* body;
    const char* flag;
    bool stored;
};

TEST_F(PlayfabDataManagerTest, CountryCodeComesFromTheServiceReplyAndIsStored) {
    Start();
    // The reply is read as JSON: a member that is two letters once trimmed, stored upper-case.
    const CountryReplyCase cases[] = {
        {R"({"geoplugin_request":"1.2.3.4","geoplugin_countryCode":"CN","geoplugin_city":"X"})", "CN", true},
        {R"({"geoplugin_countryCode": " cn "})", "CN", true},
        {R"({"geoplugin_countryName":"China"})", "", false},
        {R"({"geoplugin_countryCode":"a:b"})", "", false},
        {R"({"geoplugin_city":"a,\"geoplugin_countryCode\":\"XX\""})", "", false},
    };
    engine::PreferencesStore& preferences = engine::PreferencesStore::Current();
    for (const CountryReplyCase& c : cases) {
        SCOPED_TRACE(c.body);
        // Clears the result of the row before, so that a refused reply cannot pass or fail on an
        // older code.
        preferences.DeleteAll();
        profile->Flag.clear();
        profile->ApplyCountryCodeReply(c.body);
        EXPECT_EQ(profile->Flag, c.flag);
        EXPECT_EQ(preferences.HasKey("CountryCodeFetched"), c.stored);
        EXPECT_EQ(preferences.GetString("CountryCode"), c.flag);
    }
}

TEST_F(PlayfabDataManagerTest, StoredEmptyCountryCodeCountsAsNotFetched) {
    Start(true, [] {
        OptionsHelper::SetInt("CountryCodeFetched", 1);
        OptionsHelper::SetString("CountryCode", "");
    });
    EXPECT_EQ(profile->Flag, "");
    // The mark without a code is removed during the load, so an empty code does not stop a later
    // fetch. With "DE" stored beside the mark, the code is taken from the preferences.
    EXPECT_FALSE(engine::PreferencesStore::Current().HasKey("CountryCodeFetched"));
    OptionsHelper::SetInt("CountryCodeFetched", 1);
    OptionsHelper::SetString("CountryCode", "DE");
    profile->GetCountryCode();
    EXPECT_EQ(profile->Flag, "DE");
}

}  // namespace
