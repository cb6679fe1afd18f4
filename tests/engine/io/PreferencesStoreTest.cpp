/*
 * Exercises the key-value store that keeps preferences in memory and puts them in one file on
 * Save. Setters only mark the store as pending; the file changes on Save, or when the application
 * reports a pause or quits in the case of the current store. Tests check persistence by opening a
 * second store on the same folder, so the value must have come from disk. Damaged files and failed
 * writes must leave the store usable and the user's bytes in place.
 */
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PreferencesStore.h"
#include "engine/runtime/LogCapture.h"

namespace engine::test {
namespace {

// Reads the raw bytes without going through a store, so a comparison covers the file itself and
// not merely the values decoded from it.
std::string FileOf(const TempDataFolder& folder) {
    std::string bytes;
    std::string error;
    AtomicFile::Read(folder / std::string(PreferencesStore::FileName), 1 << 20, bytes, error);
    return bytes;
}

TEST(PreferencesStoreTest, TypedValuesWithDefaultsAndTypeMismatch) {
    TempDataFolder folder;
    PreferencesStore store(folder.Path());
    EXPECT_EQ(store.GetInt("i", 7), 7);
    EXPECT_EQ(store.GetFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("s", "none"), "none");
    store.SetInt("i", -3);
    store.SetFloat("f", 2.25f);
    store.SetString("s", "玩家");
    EXPECT_EQ(store.GetInt("i"), -3);
    EXPECT_EQ(store.GetFloat("f"), 2.25f);
    EXPECT_EQ(store.GetString("s"), "玩家");
    // A value read as another type reads as the default.
    EXPECT_EQ(store.GetInt("f", 9), 9);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    store.DeleteKey("i");
    EXPECT_FALSE(store.HasKey("i"));
    store.DeleteAll();
    EXPECT_TRUE(store.All().empty());
}

TEST(PreferencesStoreTest, SettersWriteNothingUntilSaved) {
    TempDataFolder folder;
    {
        PreferencesStore store(folder.Path());
        store.SetInt("a", 1);
        store.SetString("b", "x");
        // An empty folder at this point proves that neither opening the store nor setting values
        // touches the disk.
        EXPECT_TRUE(folder.Files().empty());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
    }
    PreferencesStore again(folder.Path());
    EXPECT_EQ(again.GetInt("a"), 1);
    EXPECT_EQ(again.GetString("b"), "x");
}

TEST(PreferencesStoreTest, TheCurrentStoreSavesWhenTheApplicationPausesOrQuits) {
    TempDataFolder folder;
    // The current store works on the application's data folder, which TempDataFolder has just set,
    // so it must be created before this first use.
    PreferencesStore::Current().SetInt("paused", 1);
    Application::ReportPause(true);
    Application::ReportPause(false);
    EXPECT_EQ(PreferencesStore(folder.Path()).GetInt("paused"), 1);

    PreferencesStore::Current().SetInt("quit", 2);
    Application::ReportQuitting();
    EXPECT_EQ(PreferencesStore(folder.Path()).GetInt("quit"), 2);
}

TEST(PreferencesStoreTest, ADamagedFileGivesDefaultsAndIsKeptAside) {
    TempDataFolder base;
    PreferencesStore::Entries entries{{"a", std::int32_t{1}}, {"b", std::string("text")}};
    const std::string good = PreferencesStore::Encode(entries);
    std::string badChecksum = good;
    // Changes one bit and keeps the length, so the damage can be found only by checking the
    // content.
    badChecksum[8] ^= 0x01;
    // Inserts one byte ahead of the last four, so the ending still looks as it did while the
    // length has grown by one.
    std::string trailing = good.substr(0, good.size() - 4) + "x" + good.substr(good.size() - 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"flipped bit", badChecksum},
        {"foreign text", "useShadowsAndroid=1\n"},
        {"byte added", trailing},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder nested in base; on destruction the application's path
        // returns to base.
        TempDataFolder folder;
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(folder / std::string(PreferencesStore::FileName), c.bytes, error));
        LogCapture log;
        PreferencesStore store(folder.Path());
        EXPECT_TRUE(store.All().empty()) << c.name;
        EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error)) << c.name;
        const auto files = folder.Files();
        // One file means the damaged one was moved aside and no new preferences file was made on
        // opening; that waits for the next Save.
        ASSERT_EQ(files.size(), 1u) << c.name;
        EXPECT_EQ(files[0].rfind("preferences.dat.damaged-", 0), 0u) << files[0];
        // The store stays usable and its next save is a good file.
        store.SetInt("a", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferencesStore(folder.Path()).GetInt("a"), 2) << c.name;
    }
}

TEST(PreferencesStoreTest, AFailedSaveKeepsTheOldFileAndStaysPending) {
    TempDataFolder folder;
    PreferencesStore store(folder.Path());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    const std::string before = FileOf(folder);
    store.SetInt("a", 2);
    // Makes only the next write fail, so the second Save below succeeds without any reset.
    AtomicFile::FailNextWriteAt(4);
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains("Preferences not saved", LogLevel::Error));
    }
    EXPECT_EQ(FileOf(folder), before);
    // The store must remain pending after the failure, or the value 2 would be taken as saved and
    // lost on exit.
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferencesStore(folder.Path()).GetInt("a"), 2);
}

}  // namespace
}  // namespace engine::test
