// The endless screens: the HUD's mission rows, the results panel's bests and
// the menu page's records and trick descriptions.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/CarPartStorageSO.h"
#include "core/LocalDataManager.h"
#include "core/MyTimeUtils.h"
#include "core/PlayfabDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/io/TempDataFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/endless/EndlessChallengeDataSO.h"
#include "modes/endless/EndlessChallengeIconSlider.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessChallengeUI.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/EndlessLevelSuccess.h"
#include "modes/endless/EndlessMainMenu.h"
#include "modes/endless/EndlessPointManager.h"
#include "support/TestSession.h"

namespace {

// Checks what the endless screens display for given missions, scores and records. The fixture
// starts a session with the store and the profile, and loads the shipped challenge data that the
// HUD, menu and easy-list tests share. The HUD comes from its shipped template, while the results
// panel and the menu page are assembled by hand from bare objects and text fields. Each test sets
// the state first, then starts or refreshes the screen, and finally compares its texts and active
// flags, so the wiring must be complete before a screen is started.
class EndlessScreensTest : public ::testing::Test {
protected:
    EndlessScreensTest() {
        engine::GameObject* root = engine::GameObject::Create("Data");
        root->SetActive(false);
        store = root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        root->SetActive(true);
        session.World().Tick(1.0 / 60);  // the profile loads its save first
        std::string error;
        // The shipped asset, not a made-up one, so changes to its banned list reach these tests. A
        // failure is only recorded here, because a fatal gtest assertion cannot be used in a
        // constructor; the test body still runs, with null data.
        data = session.Assets()->Load<EndlessChallengeDataSO>("settings/endless/EndlessChallengeData", error);
        EXPECT_TRUE(data) << error;
    }
    // Gives each text its own object, ready to be assigned to a field of a hand-built screen.
    engine::Text* NewText(const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Text>(); }

    // Declared before the session, so the folder still exists while the session is torn down.
    engine::test::TempDataFolder folder;
    app::GameSession session{test_support::TestSession{}};
    LocalDataManager* store = nullptr;
    PlayfabDataManager* profile = nullptr;
    std::shared_ptr<EndlessChallengeDataSO> data;
};

TEST_F(EndlessScreensTest, AtTheStartOfASetTheRowsShowNoProgressAgainstTheirGoals) {
    auto* missions = engine::GameObject::Create("Missions")->AddComponent<EndlessChallengeManager>();
    missions->endlessChallengeDataSO.Set(data);
    std::string error;
    auto hudTemplate = session.Assets()->Load<engine::Template>("templates/dialogs/EndlessChallengeUiHandler", error);
    ASSERT_TRUE(hudTemplate) << error;
    session.World().Instantiate(*hudTemplate);
    // Instantiating the template must have set the shared Instance; the test takes the HUD from
    // there and not from the call's result.
    EndlessChallengeUiHandler* hud = EndlessChallengeUiHandler::Instance;
    ASSERT_NE(hud, nullptr);
    // Fatal, because the rows are indexed 0 to 2 from here on.
    ASSERT_EQ(hud->endlessChallengeUIs.size(), 3u);
    std::vector<challenge> set(3);
    // Each kind of trick has its own goal argument: a count, then a time, then a distance. The
    // wheelie uses the 0.5, the back flip the 3 and the distance trick the 650; the goals that do
    // not apply are 0.
    set[0].SetupNewTrick(challengeType::wheelie, 0, 0.5f, 0, 180);
    set[1].SetupNewTrick(challengeType::backFlip, 3, 0, 0, 180);
    set[2].SetupNewTrick(challengeType::distance, 0, 0, 650, 180);
    hud->SetUpForNewChallenges(set);
    // Times show one decimal and an s, counts stand bare, and distances end in m.
    const char* expected[] = {"0.0/0.5s", "0/3", "0/650m"};
    for (int i = 0; i < 3; ++i) {
        EndlessChallengeUI* row = hud->endlessChallengeUIs[static_cast<std::size_t>(i)].Get();
        EXPECT_EQ(row->iconSliders[0]->amountText->text, expected[i]) << i;
    }
    // The Chinese name means back flip; the match is exact, so rewording the displayed name breaks
    // this check.
    EXPECT_EQ(hud->endlessChallengeUIs[1]->challengeNameText->text, "后空翻");
    hud->UpdatePointMultiplier(2);
    EXPECT_EQ(hud->pointMultiplierText->text, "2X");
    hud->UpdatePoints(12345);
    EXPECT_EQ(hud->pointsAmountText->text, "12,345");
    // A row announces its finished challenge once, however often it is refreshed.
    set[1].GetTrick(0).currCount = 3;
    // Progress and completion are set by hand: the HUD only displays the set and is not asked to
    // judge it.
    set[1].GetTrick(0).completed = true;
    for (int i = 0; i < 4; ++i) hud->UpdateChallenge(set[1], 1);
    EXPECT_EQ(hud->endlessChallengeUIs[1]->partCompletedShown, 1);
    // The reset lets the row announce again but does not clear its counter. The same finished
    // challenge therefore takes it from 1 to 2.
    hud->ResetChallengeUIsForNewChallenges();
    hud->UpdateChallenge(set[1], 1);
    EXPECT_EQ(hud->endlessChallengeUIs[1]->partCompletedShown, 2) << "once per set";
}

// A score above the all-time best is compared with that best, otherwise with today's. With no best
// stored at all, the all-time label is set but its parent stays hidden.
TEST_F(EndlessScreensTest, TheResultsCompareWithTheAllTimeOrTodaysBestAndAFirstRunShowsNoBest) {
    struct Case {
        const char* name;
        int allTime;
        int today;
        float score;
        const char* compared;
        const char* previous;
        bool bestShown;
        bool mark;
    };
    // A score of 150 passes the all-time 100 and earns the mark. An 80 falls short of 200, so it
    // is held against today's best: it beats 50 but not 90. The first run's 80 beats 0, yet gets
    // no mark because there was nothing to beat.
    const Case cases[] = {
        {"beats the all-time best", 100, 100, 150, "历史最高分:", "100", true, true},
        {"beats today's best only", 200, 50, 80, "今日最高分:", "50", true, true},
        {"beats neither", 200, 90, 80, "今日最高分:", "90", true, false},
        {"a first run", 0, 0, 80, "历史最高分:", "0", false, false},
    };
    auto* points = engine::GameObject::Create("Points")->AddComponent<EndlessPointManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bests from before the run are written straight into the points manager, which the
        // panel finds by itself; no run end is played.
        points->previousPointsHighScore = c.allTime;
        points->previousDailyPointsHighScore = c.today;
        points->points = c.score;
        engine::GameObject* o = engine::GameObject::Create("Panel");
        // A new panel for each case, so the count-up and the mark start afresh.
        auto* panel = o->AddComponent<EndlessLevelSuccess>();
        panel->comparedHighScoreText = NewText("Compared");
        panel->endlessPointsPreviousHighScoremountText = NewText("Previous");
        panel->pointsAmountInRunText = NewText("Points");
        panel->newHighScoreGO = engine::GameObject::Create("Mark");
        panel->highScoreParent = engine::GameObject::Create("Best");
        panel->OnGameSuccessStart();
        EXPECT_EQ(panel->comparedHighScoreText->text, c.compared);
        EXPECT_EQ(panel->endlessPointsPreviousHighScoremountText->text, c.previous);
        EXPECT_EQ(panel->highScoreParent->ActiveSelf(), c.bestShown);
        // The mark is hidden at the start even for a winning score; it may show only once the
        // points have been counted up.
        EXPECT_FALSE(panel->newHighScoreGO->ActiveSelf());
        EXPECT_EQ(panel->pointsAmountInRunText->text, "0");
        // 80 steps of 1/60 s make about 1.3 s, by which time the count-up must have reached the
        // full score.
        for (int f = 0; f < 80; ++f) panel->Step(1.0f / 60);
        EXPECT_EQ(panel->pointsAmountInRunText->text, std::to_string(static_cast<int>(c.score)));
        EXPECT_EQ(panel->newHighScoreGO->ActiveSelf(), c.mark);
    }
}

TEST_F(EndlessScreensTest, TheMenuShowsTodaysBestAsZeroOnANewDayAndNoRowForABannedTrick) {
    profile->PlayerData.endlessBestScore = 5000;
    profile->PlayerData.endlessTodayBestScore = 700;
    // Two days back in milliseconds, so the stored 700 cannot belong to today.
    profile->PlayerData.endlessTodayBestScoreTime = Common::MyTimeUtils::Now() - 86400000.0 * 2;
    store->SetEndlessFurthestDistanceEver(1234);
    engine::GameObject* o = engine::GameObject::Create("Menu");
    // The menu stays inactive while its fields are assigned, so it finds them all in place when it
    // is switched on below.
    o->SetActive(false);
    auto* menu = o->AddComponent<EndlessMainMenu>();
    menu->endlessChallengeDataSO.Set(data);
    menu->bestScoreText = NewText("Best");
    menu->bestScoreTodayText = NewText("Today");
    menu->furthestDistanceAmountText = NewText("Furthest");
    engine::GameObject* row = engine::GameObject::Create("Row");
    // The template row itself stays hidden; the menu makes its rows from it under the parent
    // object.
    row->SetActive(false);
    row->AddComponent<engine::RectTransform>();
    menu->challengeDescriptionTemplate = row;
    engine::GameObject* parent = engine::GameObject::Create("Rows");
    menu->challengeDescriptionsParent = parent->AddComponent<engine::RectTransform>();
    o->SetActive(true);
    session.World().Tick(1.0 / 60);
    EXPECT_EQ(menu->bestScoreText->text, "5,000");
    EXPECT_EQ(menu->bestScoreTodayText->text, "0");
    // The outdated best is cleared in the profile as well, not just shown as 0.
    EXPECT_EQ(profile->PlayerData.endlessTodayBestScore, 0);
    EXPECT_EQ(menu->furthestDistanceAmountText->text, "1,234m");
    // With an empty banned list the row count below would prove nothing about bans.
    ASSERT_FALSE(data->bannedChallenges.empty());
    // One row for each challenge type that is not banned. The subtraction holds only while the
    // banned list names no type twice.
    EXPECT_EQ(menu->descriptionRows, ChallengeTypeCount - static_cast<int>(data->bannedChallenges.size()));
    // The data must not hand out a banned trick either, since its entries are what describes a
    // trick in use.
    for (const EndlessChallengeIconSliderDataSO* entry : data->GetAllUniqueIconSliderDataSOsInUse())
        EXPECT_FALSE(data->IsBanned(entry->challengeType_));
}

TEST_F(EndlessScreensTest, TheShippedEasyListNamesThreeTricksThatAreNotBanned) {
    auto* missions = engine::GameObject::Create("Missions")->AddComponent<EndlessChallengeManager>();
    missions->endlessChallengeDataSO.Set(data);
    // Three names, but not all of them usable, so the list falls short of the three it needs.
    missions->easyChallenges = {challengeType::tripleFlip, challengeType::frontFlip, challengeType::backFlip};
    EXPECT_FALSE(missions->EasyListSound()) << "a banned trick does not count";
    // A further usable trick makes up the number. The banned one may stay in the list: it is
    // passed over and does not spoil the rest.
    missions->easyChallenges.push_back(challengeType::speed);
    EXPECT_TRUE(missions->EasyListSound());
    EXPECT_TRUE(data->valid);
}

}  // namespace
