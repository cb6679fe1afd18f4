// Key milestones: what the key progress window pays and shows between two
// showings, when the main menu's check opens the key dialog, and the all-keys
// prize.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level_objects/SecretCollectibleManager.h"
#include "ui/SecretKeyAmountChecker.h"
#include "ui/SecretKeyProgressUI.h"
#include "ui/SecretKeyRewardCheck.h"
#include "ui/SecretKeyRewardSettingsSO.h"
#include "ui/SecretKeyRewardUI.h"
#include "ui/UiWindow.h"

namespace {

/// A save store, a profile and a catalogue of one level holding every key.
class KeyRewards : public ::testing::Test {
protected:
    // The root stays switched off while its components are added and the profile gets its part
    // storage, so that switching it on finds them complete. The members are initialised before
    // this body runs, so the world already exists when the first object is created.
    KeyRewards() {
        engine::GameObject* root = engine::GameObject::Create("Data");
        root->SetActive(false);
        store = root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        levels = root->AddComponent<LevelDataManager>();
        root->SetActive(true);
        // An empty purse lets the tests compare the whole balance with the sum they expect to be
        // paid.
        profile->SetCoins(0);
        profile->SetGems(0);
        // Coins only, each step its own digit: the sum paid tells which milestones paid.
        rewards->every5Reward = {1, Currency::Coin};
        rewards->every10Reward = {10, Currency::Coin};
        rewards->every25Reward = {100, Currency::Coin};
        rewards->every50Reward = {1000, Currency::Coin};
        // With these digits, a rise from 8 to 26 keys pays 10 at key 10, 1 at 15, 10 at 20 and 100
        // at 25, 121 in all.
        rewards->every100Reward = {10000, Currency::Coin};
    }

    // Replaces the catalogue instead of adding to it, so a test may call this again to let the
    // number of available keys grow or shrink.
    void KeysInLevels(int n) {
        levels->CurrentLevels.clear();
        LevelData level;
        level.NumberOfSecretCollectibles = n;
        levels->CurrentLevels.push_back(level);
    }
    // Stores the indices 0 to n - 1 as the found keys, overwriting the earlier list; 0 leaves an
    // empty list. Nothing here holds n below the number set by KeysInLevels, so the caller must
    // keep the two consistent.
    void Collected(int n) {
        std::vector<int> found;
        for (int i = 0; i < n; ++i) found.push_back(i);
        profile->PlayerData.SecretCollectibles["10000"] = found;
    }

    /// Opens a fresh progress window with a pool of six markers.
    SecretKeyProgressUI* Open() {
        engine::GameObject* go = engine::GameObject::Create("KeyProgress");
        // The window is built switched off because switching it on is what makes it pay and fill
        // its texts: the settings, slider, texts and markers must be linked by then.
        go->SetActive(false);
        auto* ui = go->AddComponent<SecretKeyProgressUI>();
        ui->secretKeyRewardSettingsSO.Set(rewards);
        engine::GameObject* bar = engine::GameObject::Create("Bar");
        bar->transform().SetParent(&go->transform(), false);
        ui->progressSlider = bar->AddComponent<engine::Slider>();
        for (const char* name : {"Current", "Total", "Subtitle", "Start"}) {
            engine::GameObject* t = engine::GameObject::Create(name);
            t->transform().SetParent(&go->transform(), false);
            // The map keeps the texts of the window opened last; a further Open() replaces these
            // entries while the older window stays in the world.
            texts[name] = t->AddComponent<engine::Text>();
        }
        ui->currentKeyAmountText = texts["Current"];
        ui->currentVsMaxKeyAmountText = texts["Total"];
        ui->subTitleText = texts["Subtitle"];
        ui->sliderStartingPointKeyAmountText = texts["Start"];
        // Six markers are enough for the tables below, where the fullest bar needs five.
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* m = engine::GameObject::Create("Marker");
            m->transform().SetParent(&bar->transform(), false);
            ui->secretKeyRewardUIs.emplace_back(m->AddComponent<SecretKeyRewardUI>());
        }
        // This is the showing itself. The stored last total and the collected keys must be set
        // before Open() is called, as the payment follows from both.
        go->SetActive(true);
        return ui;
    }
    // Reduces the map to its key amounts, so a test compares which milestones are marked and not
    // which marker object of the pool carries them.
    static std::set<int> Markers(const SecretKeyProgressUI& ui) {
        std::set<int> out;
        for (const auto& [k, marker] : ui.KeyAmountSecretKeyRewardUiPairs) out.insert(k);
        return out;
    }

    // Declared before the world, so it is destroyed after it: the save folder still exists while
    // the world and its components are torn down.
    engine::test::TempDataFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    // The three components belong to the root object in the world; these are plain pointers and
    // must not be deleted.
    LocalDataManager* store = nullptr;
    PlayfabDataManager* profile = nullptr;
    LevelDataManager* levels = nullptr;
    // Shared by the fixture and each window it opens, so the amounts set in the constructor hold
    // for all of them.
    std::shared_ptr<SecretKeyRewardSettingsSO> rewards = std::make_shared<SecretKeyRewardSettingsSO>();
    std::map<std::string, engine::Text*> texts;
};

TEST(SecretKeyRewardSettings, EveryFifthKeyPaysItsLargestStep) {
    SecretKeyRewardSettingsSO s;
    s.every5Reward = {5, Currency::Coin};
    s.every10Reward = {10, Currency::Coin};
    s.every25Reward = {25, Currency::Coin};
    s.every50Reward = {50, Currency::Coin};
    s.every100Reward = {100, Currency::Coin};
    // The largest step that divides the total wins: 30 is divisible by 5 and 10 and pays 10, 75
    // pays 25 and not 5, and 150 pays 50. Zero is divisible by every step and so gives the reward
    // for 100.
    const std::map<int, int> expected = {{0, 100}, {3, -1},  {5, 5},   {10, 10}, {15, 5},    {20, 10},
                                         {25, 25}, {30, 10}, {50, 50}, {75, 25}, {100, 100}, {150, 50}};
    for (const auto& [keys, amount] : expected) {
        // The result may be empty, as for 3 keys; -1 stands for that, since no step pays a
        // negative amount.
        const auto reward = s.GetPriceDataForKeyAmount(keys);
        EXPECT_EQ(reward ? reward->amount : -1, amount) << keys;
    }
}

struct WindowCase {
    const char* name;
    // The key total saved by the previous showing; -1 means the window has not been shown yet.
    int lastShown;
    int collected;
    int inLevels;
    // Coins expected from this showing, added up from the fixture's one-digit-per-step rewards.
    int paid;
    // Key totals that get a marker on the bar, whether already paid or still ahead.
    std::set<int> markers;
    // The key total at the bar's left end, also printed in the "Start" text.
    int windowStart;
};

TEST_F(KeyRewards, AWindowPaysEveryMilestonePassedSinceTheLastShowingAndMarksThoseOnTheBar) {
    // In these rows the markers lie at most 25 keys above the bar's start and not above the keys
    // in the levels. Payment has no such limit: from 3 to 40 the bar ends at marker 25, yet 30, 35
    // and 40 are paid as well, 143 coins in all.
    const WindowCase cases[] = {
        {"first showing pays nothing", -1, 26, 40, 0, {30, 35, 40}, 26},
        {"totals up to 2 start the bar at 0", 2, 2, 40, 0, {5, 10, 15, 20, 25}, 0},
        {"8 to 26: 10, 15, 20, 25 paid, 30 marked unpaid", 8, 26, 40, 10 + 1 + 10 + 100, {10, 15, 20, 25, 30}, 8},
        {"97 to 100 of 100", 97, 100, 100, 10000, {100}, 97},
        {"3 to 40: past the bar's end paid too",
         3,
         40,
         40,
         1 + 10 + 1 + 10 + 100 + 10 + 1 + 10,
         {5, 10, 15, 20, 25},
         3},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the balance and both key totals are set anew before each
        // window opens.
        profile->SetCoins(0);
        KeysInLevels(c.inLevels);
        Collected(c.collected);
        store->SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(c.lastShown);
        SecretKeyProgressUI* ui = Open();
        EXPECT_EQ(profile->Coins(), c.paid);
        EXPECT_EQ(Markers(*ui), c.markers);
        EXPECT_EQ(ui->windowStart, c.windowStart);
        EXPECT_EQ(texts["Start"]->text, std::to_string(c.windowStart));
        // The showing saves the collected total, which is why the next one finds no milestone left
        // to pay.
        EXPECT_EQ(store->SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(), c.collected);
        // A second showing without new keys pays nothing more.
        ui->gameObject().SetActive(false);
        // Switching the same window off and on counts as another showing and runs its payment
        // check again.
        ui->gameObject().SetActive(true);
        EXPECT_EQ(profile->Coins(), c.paid);
    }
}

TEST_F(KeyRewards, TheSubtitleAsksForTheKeysToTheNextMilestoneUntilAllAreFound) {
    KeysInLevels(40);
    store->SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(0);
    Collected(12);
    Open();
    // The next milestone after 12 is 15, so 3 keys are missing.
    EXPECT_EQ(texts["Subtitle"]->text, "收集 3 个钥匙可以获得奖励!");
    EXPECT_EQ(texts["Total"]->text, "12/40");
    EXPECT_EQ(texts["Current"]->text, "0") << "the count starts from the last shown total";
    // With 40 of 40 found there is no next milestone to count down to, and the subtitle changes to
    // its general text.
    Collected(40);
    Open();
    EXPECT_EQ(texts["Subtitle"]->text, "更多的钥匙等你发现!");
}

TEST(SecretKeyRewardCheckRule, OpensOnlyWhenANewMultipleOfFiveWasPassed) {
    struct Case {
        int last, collected;
        bool opens;
    };
    // A multiple of five must lie above the last total and at or below the new one: 12 to 31
    // passes 15, while 15 to 15 passes none. From -1 to 4 the dialog stays shut, so 0 does not
    // count as a milestone.
    for (const Case c : {Case{9, 10, true}, Case{10, 14, false}, Case{-1, 4, false}, Case{-1, 5, true},
                         Case{14, 15, true}, Case{15, 15, false}, Case{12, 31, true}})
        EXPECT_EQ(SecretKeyRewardCheck::ShouldShow(c.last, c.collected), c.opens) << c.last << " -> " << c.collected;
}

TEST_F(KeyRewards, TheAllKeysPrizeIsPaidOnceAndAgainAfterTheLevelsKeysGrow) {
    engine::GameObject* keysGo = engine::GameObject::Create("Keys");
    keysGo->AddComponent<SecretCollectibleManager>();
    engine::GameObject* go = engine::GameObject::Create("Checker");
    auto* checker = go->AddComponent<SecretKeyAmountChecker>();
    engine::GameObject* windowGo = engine::GameObject::Create("AllKeys");
    // Closed at the start, so finding it active later proves that the checker opened it.
    windowGo->SetActive(false);
    checker->AllAvailableKeysCollectedUiWindow = windowGo->AddComponent<UiWindow>();

    KeysInLevels(10);
    Collected(9);
    checker->ChekcIfAllKeysAreCollected();
    EXPECT_EQ(profile->Coins(), 0);
    Collected(10);
    checker->ChekcIfAllKeysAreCollected();
    EXPECT_EQ(profile->Coins(), 5000);
    EXPECT_EQ(profile->Gems(), 100);
    EXPECT_TRUE(windowGo->ActiveSelf());
    // Closing the window does not make the prize due again; the check that follows still pays
    // nothing.
    checker->CloseAllAvailableKeysCollectedUiWindow();
    checker->ChekcIfAllKeysAreCollected();
    EXPECT_EQ(profile->Coins(), 5000) << "paid once";
    // Two more keys appear while 10 are found, so the set is incomplete again and a new prize
    // becomes possible once the collection reaches 12.
    KeysInLevels(12);
    checker->ChekcIfAllKeysAreCollected();
    EXPECT_EQ(profile->Coins(), 5000) << "new levels' keys not yet found";
    Collected(12);
    checker->ChekcIfAllKeysAreCollected();
    // The second prize comes on top of the first: 2 x 5000 coins and 2 x 100 gems.
    EXPECT_EQ(profile->Coins(), 10000);
    EXPECT_EQ(profile->Gems(), 200);
}

}  // namespace
