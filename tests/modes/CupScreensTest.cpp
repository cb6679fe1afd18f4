// The cup results panel as the game ships it, on a clock the test runs: the
// rows and title of a round, the counting, the standings revealed row by row,
// and the end of a cup.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/GameManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/cups/CupDriverInfoUI.h"
#include "modes/cups/CupLevelSuccess.h"
#include "services/HostTestSupport.h"
#include "support/TestSession.h"
#include "ui/GameSuccessUI.h"

namespace {

using engine::GameObject;
// Runs the shipped results panel on a hand-driven clock and reads its rows, title and counters. A
// test writes finishing orders with Round, then calls Open, which fills the panel from those
// results, and then Until, which steps it to a given second. The order matters because the last
// round written is the one shown as current. A fake host records outgoing reports, which is how a
// won cup is noticed. The driver ids double as indexes into the list of names.
enum : int { Player = 0, Eetu = 1, Sanni = 2, Kalle = 3 };
// The step of the panel's clock and also the tolerance of the timeline checks, since an event can
// only be seen on a frame.
constexpr float Frame = engine::FrameLoop::HeadlessFrameSeconds;

class CupScreensTest : public ::testing::Test {
protected:
    CupScreensTest() {
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto cup = std::make_shared<CupDataSO>();
        cup->CupName = "日落杯";
        // Three levels make a cup of three rounds, so round index 2 is the last one.
        cup->levelIDsInCup = {4, 8, 15};
        cups->CupDatasArray.emplace_back(cup);
        game->cupDataHandler.Set(cups);
        game->IsCup = true;
        // Ties the results to this cup before any round is written into them.
        cups->currentCupResults.ResetCupResultsForNewRace(cup.get());
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        std::string error;
        auto screenTemplate = session.Assets()->Load<engine::Template>("templates/ui/GameSuccessUI", error);
        EXPECT_TRUE(screenTemplate) << error;
        // A failed load leaves `panel` null. Each test asserts on it first and so stops before
        // using it.
        if (!screenTemplate) return;
        screen = world.Instantiate(*screenTemplate, &canvas->transform())->GetComponent<GameSuccessUI>();
        panel = dynamic_cast<CupLevelSuccess*>(screen->cupLevelSuccess.Get());
        GameObject::Create("HostServices")->AddComponent<Common::DonotDestroy>();
        host = std::make_shared<hosttest::FakeHost>();
        Common::MyAndroid::SetActivity(host);
    }
    // The activity is set through a static call, so it is cleared here to keep this test's fake
    // host from reaching the next test.
    ~CupScreensTest() override { Common::MyAndroid::SetActivity(nullptr); }

    struct Row {
        int id;
        // {Eetu} alone is a finisher and {Kalle, true} is disqualified.
        bool out = false;
    };
    /// One round's finishing order.
    void Round(int index, const std::vector<Row>& order) {
        // The index stays set after the call, so rounds are written in order and the one to be
        // shown comes last.
        game->CurrentCupLevelIndex = index;
        const char* names[] = {"玩家", "Eetu", "Sanni", "Kalle"};
        // Places follow the order of the list from 1. A driver who is not listed gets no entry for
        // the round.
        int place = 1;
        for (const Row& r : order)
            cups->currentCupResults.GetCurrentCupRoundResult()->SetDriverInfo(r.id, place++, names[r.id],
                                                                              r.id == Player, r.out);
    }
    /// Opens the panel and runs its clock on to `until` seconds, one frame at a time.
    void Open() {
        panel->OnGameSuccessStart();
        // Restarting the clock lets one test open the same panel several times.
        clock = 0;
    }
    void Until(float until) {
        // The half frame makes the loop stop at the frame nearest to `until`, whatever rounding
        // has built up in `clock`. At 0.6 of a frame before the target it steps once more, at 0.4
        // it stops.
        while (clock + Frame / 2 < until) {
            panel->StepWithClock(Frame, Frame);
            clock += Frame;
        }
    }
    // `row` is the position on the screen, not a driver id. The driver in a row can change when
    // the standings are revealed.
    CupDriverInfoUI& UI(int row) const { return *panel->cupDriverInfoUIs[static_cast<std::size_t>(row)]; }
    std::string Name(int row) const { return UI(row).driverNameText->text; }
    std::string Total(int row) const { return UI(row).pointsTotalText->text; }
    std::string Column(int row, int round) const {
        return UI(row).pointsFromRounds[static_cast<std::size_t>(round)]->text;
    }
    bool Out(int row) const { return UI(row).disqualifiedParent->ActiveSelf(); }
    int Passes() const {
        int n = 0;
        for (const std::string& call : host->calls) n += call.starts_with("report(cups_pass_");
        return n;
    }

    // Declared before the session, so the folder exists when the session starts and is removed
    // only after it has ended.
    engine::test::TempDataFolder folder;
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    std::shared_ptr<CupDataHandlerSO> cups = std::make_shared<CupDataHandlerSO>();
    GameManager* game = nullptr;
    GameSuccessUI* screen = nullptr;
    CupLevelSuccess* panel = nullptr;
    std::shared_ptr<hosttest::FakeHost> host;
    float clock = 0;
};

TEST_F(CupScreensTest, TheFirstRoundShowsItsPointsAndCountsFromZero) {
    ASSERT_NE(panel, nullptr);
    Round(0, {{Eetu}, {Player}, {Sanni}, {Kalle, true}});
    Open();
    EXPECT_EQ(panel->TitleText->text, "1/3 赛程结果");
    ASSERT_EQ(panel->cupDriverInfoUIs.size(), 4u);
    EXPECT_EQ(UI(0).pointsFromRounds.size(), 4u) << "a column per round of the longest cup";
    EXPECT_EQ(Name(0), "Eetu");
    EXPECT_EQ(Column(0, 0), "+300");
    EXPECT_EQ(Column(0, 1), "");
    EXPECT_EQ(Column(3, 0), "+0");
    // Rows open with the total from before this round, which is 0 for everyone in the first.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Total(row), "0") << row;
    EXPECT_TRUE(Out(3)) << "the disqualified mark shows while counting";
    EXPECT_FALSE(Out(2));
    EXPECT_TRUE(UI(1).visibleIfIsPlayer[0]->ActiveSelf());
    EXPECT_FALSE(UI(0).visibleIfIsPlayer[0]->ActiveSelf());
    // Past the last standings reveal at 3.60 s, so all rows have settled.
    Until(3.7f);
    EXPECT_EQ(Total(0), "300");
    EXPECT_EQ(Total(2), "100");
    EXPECT_FALSE(Out(3)) << "and leaves when the standings row is revealed";
}

TEST_F(CupScreensTest, TheTimeline) {
    ASSERT_NE(panel, nullptr);
    // Eetu leads the cup on total but is third in this round.
    Round(0, {{Eetu}, {Kalle}, {Sanni}, {Player}});
    // Places give 300, 200, 100 and 0 points. Eetu has 300 + 100 = 400, the player 0 + 300, Sanni
    // 100 + 200 and Kalle 200 + 0, which gives both a leader who finished third and a tie for
    // second place.
    Round(1, {{Player}, {Sanni}, {Eetu}, {Kalle}});
    Open();
    EXPECT_EQ(panel->TitleText->text, "2/3 赛程结果");
    EXPECT_EQ(Column(2, 0), "+300");
    EXPECT_EQ(Column(2, 1), "+100");
    EXPECT_EQ(Total(2), "300") << "Eetu's total before this round";

    // Just before the counting starts at 2 s, so neither a total nor a sound may have moved.
    Until(1.99f);
    EXPECT_EQ(Total(0), "0");
    EXPECT_EQ(panel->pointSoundsPlayed, 0);
    std::vector<float> reveals, standings, ticks;
    float buttons = -1;
    bool lowerFaster = false;
    while (clock < 3.7f) {
        // The counters are read before the step, so an increase belongs to the frame that has just
        // run and gets its time.
        const int animations = panel->cupTotalPointsAnimationsSolved, shown = panel->cupTotalPointsFunctionsSolved;
        const int sounds = panel->pointSoundsPlayed;
        Until(clock + Frame);
        if (panel->cupTotalPointsAnimationsSolved > animations) reveals.push_back(clock);
        if (panel->cupTotalPointsFunctionsSolved > shown) standings.push_back(clock);
        if (panel->pointSoundsPlayed > sounds) ticks.push_back(clock);
        // Only the first sighting is kept, because `buttons` is no longer negative after it.
        if (buttons < 0 && screen->cupLevelSuccess->m_ObjBtnContinue->ActiveSelf()) buttons = clock;
        if (std::abs(clock - 2.3f) < Frame / 2) {
            // Share of this round's points counted: the player's row 0 (+300) against Eetu's row 2 (+100).
            const float top = std::stof(Total(0)) / 300.0f, lower = (std::stof(Total(2)) - 300.0f) / 100.0f;
            lowerFaster = top > 0 && lower > top;
        }
        if (std::abs(clock - 3.17f) < Frame / 2) {
            EXPECT_EQ(Name(0), "玩家") << "finishing order until 3.18 s";
        }
    }
    EXPECT_TRUE(lowerFaster) << "lower rows count faster";
    // Reveals start at 3 s and follow every 0.14 s. Each row's standing appears 0.18 s after its
    // reveal, so 3.14 leads to 3.32.
    const float revealAt[] = {3.0f, 3.14f, 3.28f, 3.42f}, standingAt[] = {3.18f, 3.32f, 3.46f, 3.60f};
    ASSERT_EQ(reveals.size(), 4u);
    ASSERT_EQ(standings.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(reveals[k], revealAt[k], Frame) << k;
        EXPECT_NEAR(standings[k], standingAt[k], Frame) << k;
    }
    EXPECT_NEAR(buttons, 3.2f, Frame);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_GE(ticks.front(), 2.0f);
    // Counting sounds keep at least 0.1 s between them, however fast the numbers change. The small
    // allowance covers rounding in the summed clock.
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i] - ticks[i - 1], 0.1f - 1e-4f);
    EXPECT_EQ(Name(0), "Eetu") << "the leader moved to the top";
    EXPECT_EQ(Total(0), "400");
    EXPECT_EQ(Name(1), "玩家") << "equal totals: the player first";
    EXPECT_EQ(Name(2), "Sanni");

    // The late correction puts the leader's total back once.
    Until(5.9f);
    // A marker that only a later write can replace. The panel does so between 5.9 and 6.05 s.
    UI(0).pointsTotalText->text = "?";
    Until(6.05f);
    EXPECT_EQ(Total(0), "400");
    EXPECT_EQ(Passes(), 0) << "no cup is finished";
}

TEST_F(CupScreensTest, AFinishedCupNamesItsResultAndAWinnerGetsTheVictory) {
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* what;
        std::vector<Row> last;
        bool victory;
    };
    const Case cases[] = {
        {"the player leads", {{Player}, {Eetu}, {Sanni}, {Kalle}}, true},
        {"the player is second", {{Eetu}, {Player}, {Sanni}, {Kalle}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use one host, so the calls of the case before must go or they would be
        // counted again.
        host->calls.clear();
        cups->currentCupResults.ResetCupResultsForNewRace(cups->GetCupData(0));
        Round(0, {{Player}, {Eetu}, {Sanni}, {Kalle}});
        // Two mirrored rounds leave the player and Eetu level at 500, so the last round alone
        // decides: 800 to 700 for the one who wins it.
        Round(1, {{Eetu}, {Player}, {Sanni}, {Kalle}});
        Round(2, c.last);
        Open();
        EXPECT_EQ(panel->TitleText->text, "日落杯 最终成绩");
        Until(3.7f);
        // The panel is reused, so the second case also shows that a victory from the case before
        // is hidden again.
        EXPECT_EQ(panel->wholeCupVictoryParent->ActiveSelf(), c.victory);
        EXPECT_EQ(Passes(), c.victory ? 1 : 0) << "one report per finished cup";
        // A failed EXPECT does not end the test, so the list is checked before its last element is
        // read.
        if (c.victory && !host->calls.empty()) {
            EXPECT_EQ(host->calls.back(), "report(cups_pass_1)");
        }
    }
}

TEST_F(CupScreensTest, ADriverWithoutARowInARoundGetsAnEmptyColumn) {
    ASSERT_NE(panel, nullptr);
    Round(0, {{Eetu}, {Sanni}, {Kalle}});  // the player's car wrote nothing
    Round(1, {{Player}, {Eetu}, {Sanni}, {Kalle}});
    Open();
    // The panel opens in this round's finishing order, so the player is on top despite the missing
    // round.
    EXPECT_EQ(Name(0), "玩家");
    // Empty, not "+0", which is what a disqualified driver gets.
    EXPECT_EQ(Column(0, 0), "");
    EXPECT_EQ(Column(0, 1), "+300");
    Until(3.7f);
    EXPECT_EQ(Name(0), "Eetu");
    // Eetu has 300 + 200 = 500 and passes the player, whose only round gave 300.
    EXPECT_EQ(Total(0), "500");
}

}  // namespace
