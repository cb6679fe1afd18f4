/*
 * Pins down stored preferences by name, type and default, and the moment when they are saved. One
 * table of rows drives both the default-and-type test and the wipe test: a row reads and sets
 * through OptionsHelper and states the value expected in PreferencesStore. Each test gets its own
 * temporary data folder. Helper and tests work on the same current store, which holds changes in
 * memory until the application reports that it is quitting.
 */
#include <functional>
#include <gtest/gtest.h>

#include "core/OptionsHelper.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/Application.h"
#include "support/AllocationCounter.h"

namespace {

using engine::PreferencesStore;

class OptionsHelperTest : public ::testing::Test {
protected:
    PreferencesStore& Store() { return PreferencesStore::Current(); }

    engine::test::TempDataFolder folder;
};

// Each named preference: its name, how it reads and is set, its default, and
// the value a set stores (bools as the ints 1 and 0).
struct Row {
    const char* name;
    std::function<std::string()> get;
    std::function<void()> set;
    std::string defaultText;
    PreferencesStore::Value stored;
};

std::string B(bool v) { return v ? "true" : "false"; }
std::string I(int v) { return std::to_string(v); }
// Picking the variant alternative by position fixes the stored type: index 0 takes the int and
// index 2 the string, so a value of another type fails the comparison even if it looks equal.
PreferencesStore::Value Int(int v) { return PreferencesStore::Value(std::in_place_index<0>, v); }
PreferencesStore::Value Str(std::string v) { return PreferencesStore::Value(std::in_place_index<2>, std::move(v)); }

// Built once and shared by the tests. The name is the literal key in the store, case included, so
// a changed spelling would no longer find a value saved earlier. Neighbouring rows can set
// different numbers, such as 6, 7 and 8 for the three eventUserDataIndex entries, so a setter that
// uses the wrong one of these names shows up.
const std::vector<Row>& Rows() {
    using O = OptionsHelper;
    static const std::vector<Row> rows = {
        {"ColumnsUnlocked", [] { return I(O::ColumnsUnlocked()); }, [] { O::SetColumnsUnlocked(3); }, "0", Int(3)},
        {"HasPopBetaDialog", [] { return B(O::HasPopBetaDialog()); }, [] { O::SetHasPopBetaDialog(true); }, "false",
         Int(1)},
        {"DataVersion", [] { return I(O::DataVersion()); }, [] { O::SetDataVersion(8); }, "0", Int(8)},
        {"LoginUserId", [] { return O::LoginUserId(); }, [] { O::SetLoginUserId("u-1"); }, "", Str("u-1")},
        {"AgreePrivacy", [] { return B(O::AgreePrivacy()); }, [] { O::SetAgreePrivacy(true); }, "false", Int(1)},
        {"passedLevelCount", [] { return I(O::PassedLevelCount()); }, [] { O::SetPassedLevelCount(4); }, "0", Int(4)},
        {"eventId", [] { return I(O::EventId()); }, [] { O::SetEventId(5); }, "0", Int(5)},
        {"eventUserDataIndex0", [] { return I(O::EventUserDataIndex0()); }, [] { O::SetEventUserDataIndex0(6); }, "0",
         Int(6)},
        {"eventUserDataIndex1", [] { return I(O::EventUserDataIndex1()); }, [] { O::SetEventUserDataIndex1(7); }, "0",
         Int(7)},
        {"eventUserDataIndex2", [] { return I(O::EventUserDataIndex2()); }, [] { O::SetEventUserDataIndex2(8); }, "0",
         Int(8)},
        {"HasUnlockCupTutorialShowed", [] { return B(O::HasUnlockCupTutorialShowed()); },
         [] { O::SetHasUnlockCupTutorialShowed(true); }, "false", Int(1)},
        {"HasUnlockEventTutorialShowed", [] { return B(O::HasUnlockEventTutorialShowed()); },
         [] { O::SetHasUnlockEventTutorialShowed(true); }, "false", Int(1)},
        {"HasUnlockEndlessTutorialShowed", [] { return B(O::HasUnlockEndlessTutorialShowed()); },
         [] { O::SetHasUnlockEndlessTutorialShowed(true); }, "false", Int(1)},
        {"HasUpgradeTutorialShowed", [] { return B(O::HasUpgradeTutorialShowed()); },
         [] { O::SetHasUpgradeTutorialShowed(true); }, "false", Int(1)},
        {"HasReviveTutorialShowed", [] { return B(O::HasReviveTutorialShowed()); },
         [] { O::SetHasReviveTutorialShowed(true); }, "false", Int(1)},
        {"currentScene", [] { return I(O::CurrentScene()); }, [] { O::SetCurrentScene(9); }, "0", Int(9)},
        {"currentGlobalOrderNumber", [] { return I(O::CurrentGlobalOrderNumber()); },
         [] { O::SetCurrentGlobalOrderNumber(10); }, "0", Int(10)},
        {"currentCupOrderNumber", [] { return I(O::CurrentCupOrderNumber()); }, [] { O::SetCurrentCupOrderNumber(11); },
         "0", Int(11)},
        {"LatestSeenEventID", [] { return I(O::LatestSeenEventID()); }, [] { O::SetLatestSeenEventID(12); }, "0",
         Int(12)},
        {"LatestOpenedEventIndex", [] { return I(O::LatestOpenedEventIndex()); },
         [] { O::SetLatestOpenedEventIndex(13); }, "0", Int(13)},
        {"useShadowsAndroid", [] { return B(O::UseShadowsAndroid()); }, [] { O::SetUseShadowsAndroid(false); }, "false",
         Int(0)},
        // Preferences other classes name directly.
        {"soundFxIsMuted", [] { return B(O::GetBool("soundFxIsMuted", false)); },
         [] { O::SetBool("soundFxIsMuted", true); }, "false", Int(1)},
        {"musicIsMuted", [] { return B(O::GetBool("musicIsMuted", false)); }, [] { O::SetBool("musicIsMuted", true); },
         "false", Int(1)},
        {"CurrentScreenshotNumber", [] { return I(O::GetInt("CurrentScreenshotNumber", 0)); },
         [] { O::SetInt("CurrentScreenshotNumber", 2); }, "0", Int(2)},
        {"CountryCode", [] { return O::GetString("CountryCode", ""); }, [] { O::SetString("CountryCode", "de"); }, "",
         Str("de")},
    };
    return rows;
}

TEST_F(OptionsHelperTest, EachPreferenceHasItsNameTypeAndDefault) {
    // Defaults have to be read before the setters run. The shadow check that follows also shows
    // that reading a missing preference does not create it.
    for (const Row& row : Rows()) EXPECT_EQ(row.get(), row.defaultText) << row.name;
    EXPECT_FALSE(OptionsHelper::HasSetShadowsAndroid());
    for (const Row& row : Rows()) row.set();
    // Equal sizes mean that the names are distinct and that no setter leaves an extra entry
    // behind.
    ASSERT_EQ(Store().All().size(), Rows().size());
    for (const Row& row : Rows()) {
        const auto it = Store().All().find(row.name);
        ASSERT_NE(it, Store().All().end()) << row.name;
        EXPECT_EQ(it->second, row.stored) << row.name;
    }
}

TEST_F(OptionsHelperTest, ABoolReadsTrueOnlyForOne) {
    for (const int stored : {0, 1, 2, -1}) {
        Store().SetInt("HasReviveTutorialShowed", stored);
        EXPECT_EQ(OptionsHelper::HasReviveTutorialShowed(), stored == 1) << stored;
    }
    // The text "1" is not the int 1, so a value stored under the wrong type does not read as true.
    Store().SetString("AgreePrivacy", "1");
    EXPECT_FALSE(OptionsHelper::AgreePrivacy());
}

TEST_F(OptionsHelperTest, ShadowsCountAsSetOnceWrittenEvenAsOff) {
    EXPECT_FALSE(OptionsHelper::HasSetShadowsAndroid());
    // Writing off is not the same as never having written, though both read as false;
    // HasSetShadowsAndroid tells them apart.
    OptionsHelper::SetUseShadowsAndroid(false);
    EXPECT_TRUE(OptionsHelper::HasSetShadowsAndroid());
    EXPECT_FALSE(OptionsHelper::UseShadowsAndroid());
}

TEST_F(OptionsHelperTest, AProgressWipeKeepsOnlyTheDataVersionAndTheLoginId) {
    for (const Row& row : Rows()) row.set();
    // The wipe as the profile runs it: remember two, delete all, write the two back.
    const int version = OptionsHelper::DataVersion();
    // Both values are copied out before DeleteAll, since reading them afterwards would give just
    // the defaults.
    const std::string login = OptionsHelper::LoginUserId();
    Store().DeleteAll();
    OptionsHelper::SetDataVersion(version);
    OptionsHelper::SetLoginUserId(login);

    EXPECT_EQ(OptionsHelper::DataVersion(), 8);
    EXPECT_EQ(OptionsHelper::LoginUserId(), "u-1");
    EXPECT_FALSE(OptionsHelper::HasUnlockCupTutorialShowed());
    EXPECT_FALSE(OptionsHelper::HasUnlockEventTutorialShowed());
    EXPECT_FALSE(OptionsHelper::HasUnlockEndlessTutorialShowed());
    EXPECT_FALSE(OptionsHelper::HasUpgradeTutorialShowed());
    EXPECT_FALSE(OptionsHelper::HasReviveTutorialShowed());
    // The total of two also covers the rows not checked by name above.
    EXPECT_EQ(Store().All().size(), 2u);
}

TEST_F(OptionsHelperTest, SettersDoNotWriteButQuittingDoes) {
    OptionsHelper::SetCurrentGlobalOrderNumber(21);
    EXPECT_TRUE(folder.Files().empty());
    // Quitting brings the data to disk. The value is then read through a second store opened on
    // the same folder, so it comes from the file and not from the first store's memory.
    engine::Application::ReportQuitting();
    EXPECT_EQ(PreferencesStore(folder.Path()).GetInt("currentGlobalOrderNumber"), 21);
}

// Running levels ask for preferences (the open columns, the ad gates) every so often: once the
// store is open, asking allocates nothing, even with a data folder path too long to keep inline.
TEST_F(OptionsHelperTest, AskingTheOpenStoreAllocatesNothing) {
    // Setting a value first opens the store, so the cost of opening it falls outside the measured
    // stretch.
    OptionsHelper::SetColumnsUnlocked(2);
    // Common string implementations keep up to 15 characters inside the object, so copying a
    // longer path needs the heap and would be counted.
    ASSERT_GT(engine::Application::PersistentDataPath().size(), 15u);
    const long long before = test_support::AllocationCount().load();
    int sum = 0;
    // Nothing else that allocates may go between the two counter readings. The sum, 10 * 2 = 20,
    // shows that the reads returned the stored value.
    for (int i = 0; i < 10; ++i) sum += OptionsHelper::ColumnsUnlocked();
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    EXPECT_EQ(sum, 20);
}

}  // namespace
