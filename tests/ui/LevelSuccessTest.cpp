// The results screen as the game ships it, on the headless clock: the
// panel's timeline of stars, counters and buttons, the skip tap, the
// currency window, the standings of a race and the record line.
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Helpers.h"
#include "core/LevelDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiScreen.h"
#include "level/LevelController.h"
#include "level/LevelMetaData.h"
#include "support/TestSession.h"
#include "ui/CoinsAndTimeLimitLevelSuccess.h"
#include "ui/GameSuccessUI.h"
#include "ui/LevelSuccessStarHandler.h"
#include "ui/RacingLevelSuccess.h"
#include "vehicles/CarController.h"

namespace {

using engine::GameObject;

// Instantiates the shipped results screen in a headless world and checks it by stepping the clock
// frame by frame. A test sets the run's outcome on the level controller, calls Open to start the
// timeline, moves on with Until and reads texts, star animators, marks and buttons back by their
// path under the screen. Until counts from the moment Open stored and can only move forwards.
// Tests that go through several runs call Reopen in between, which hides and shows the screen to
// reset it.
class LevelSuccessTest : public ::testing::Test {
protected:
    LevelSuccessTest() {
        // The level, its metadata and the game manager stand in the world before the screen is
        // instantiated, since the tests steer the screen through them.
        level = GameObject::Create("LevelController")->AddComponent<LevelController>();
        meta = GameObject::Create("Level")->AddComponent<LevelMetaData>();
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        // The layout is designed at 1920 by 1080 and scaled to the actual screen, which the last
        // test relies on when it changes the size.
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1920, 1080};
        scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
        std::string error;
        screenTemplate = assets->Load<engine::Template>("templates/ui/GameSuccessUI", error);
        // A fatal assertion cannot be used in a constructor, so a failed load is recorded here and
        // the instantiation below is skipped, leaving screen null.
        EXPECT_TRUE(screenTemplate) << error;
        if (screenTemplate)
            screen = world.Instantiate(*screenTemplate, &canvas->transform())->GetComponent<GameSuccessUI>();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    /// Runs the clock on to `seconds` after the results opened.
    void Until(double seconds) {
        while (opened + seconds > world.Loop().Clock().time + 1e-9) Frames(1);
    }
    /// The in-game screen hides the results between levels.
    void Reopen() {
        // A frame runs after each switch, so that hiding and showing are not folded into a single
        // frame.
        screen->gameObject().SetActive(false);
        Frames(1);
        screen->gameObject().SetActive(true);
        Frames(1);
    }
    void Open() {
        screen->OnGameSuccess();
        // Taken right after the call and before any frame, so every time given to Until is
        // measured from the opening itself.
        opened = world.Loop().Clock().time;
    }
    /// A campaign run of `coins` of `coinsInLevel` in `time` seconds against `target`.
    void Campaign(int coins, int coinsInLevel, float time, float target) {
        level->CoinsCollected = coins;
        level->totalCoinsInLevel = coinsInLevel;
        level->GameTime = time;
        level->targetTimeInLevel = target;
        // One star for finishing, one for the time and one for all coins: 8 of 8 in 20 seconds
        // against 30 gives 3, and 3 of 8 in 40 gives 1. Hitting the target time exactly still
        // counts.
        level->StarResult = 1 + (time <= target ? 1 : 0) + (coins == coinsInLevel ? 1 : 0);
    }
    /// Registers bare opponents (driver records without a car body) with the level.
    std::vector<CarController*> Opponents(std::initializer_list<const char*> names) {
        std::vector<CarController*> cars;
        for (const char* name : names) {
            GameObject* go = GameObject::Create(name);
            // Switched off before the driver is added, so the record is created on an inactive
            // object. The returned list keeps the order of the names, and tests index into it.
            go->SetActive(false);
            auto* car = go->AddComponent<CarController>();
            car->IsPlayer = false;
            car->PlayerName = name;
            level->SetCar(car);
            cars.push_back(car);
        }
        return cars;
    }
    GameObject* Find(const std::string& path) const {
        engine::Transform* t = screen->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    std::string TextAt(const std::string& path) const {
        GameObject* go = Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    /// "lit" per star of the handler, e.g. "110".
    std::string Stars() const {
        std::string lit;
        // Reads the flag that sets off the star's animation, so the result does not depend on how
        // far the animation has got.
        for (const auto& a : screen->levelSuccessStarHandler->starAnimators)
            lit += a->GetBool("hasAppeared") ? '1' : '0';
        return lit;
    }
    /// "+" for a shown tick, "-" for a shown cross, "." for neither, per goal mark of the panel's lines.
    std::string Marks(const std::string& panel, std::initializer_list<const char*> rows) const {
        std::string out;
        for (const char* row : rows) {
            const std::string base = "Panel/" + panel + "/Lines/" + row + "/Mark/";
            const bool tick = Find(base + "Tick")->ActiveSelf(), cross = Find(base + "Cross")->ActiveSelf();
            // A tick and a cross shown together give '?', which no expected string contains, so
            // that state fails the comparison.
            out += tick ? (cross ? '?' : '+') : (cross ? '-' : '.');
        }
        return out;
    }
    std::vector<std::string> ShownButtons(const std::string& panel) const {
        std::vector<std::string> shown;
        // The fixed order of names decides the order of the result; expected lists have to follow
        // it.
        for (const char* name : {"btn_menu", "btn_replay", "btn_continue", "btn_skip", "btn_gem_skip"}) {
            if (Find("Panel/" + panel + "/BtnLayout/" + name)->ActiveSelf()) shown.push_back(name);
        }
        return shown;
    }

    // Must stay the first member: world and assets are initialised from it, and members are
    // destroyed in reverse order, so the template is released while the session still lives.
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    engine::AssetDatabase* assets = session.Assets();
    std::shared_ptr<engine::Template> screenTemplate;
    LevelController* level = nullptr;
    LevelMetaData* meta = nullptr;
    GameManager* game = nullptr;
    GameSuccessUI* screen = nullptr;
    double opened = 0;
};

TEST_F(LevelSuccessTest, OrdinaryLevelTimelineLightsEarnedStarsFirst) {
    // One moment on the timeline and what must be visible then. Within a case the times rise,
    // because the clock cannot go back.
    struct Sample {
        double at;
        const char* stars;
        const char* marks;  // finish, time, coins
    };
    struct Case {
        const char* label;
        int coins, coinsInLevel;
        float time, target;
        const char* coinsMidSlot;  // the coin counter half-way through its slot
        Sample samples[4];
    };
    const Case cases[] = {
        {"three stars",
         8,
         8,
         20,
         30,
         "4/8",
         {{0.5, "000", "..."}, {0.7, "100", "+.."}, {1.3, "110", "++."}, {2.0, "111", "+++"}}},
        // Coins before the missed time: the earned star lights second.
        {"coins, time missed",
         8,
         8,
         40,
         30,
         "4/8",
         {{0.5, "000", "..."}, {0.7, "100", "+.."}, {1.3, "110", "+.+"}, {2.0, "110", "+-+"}}},
        {"time, coins missed",
         3,
         8,
         20,
         30,
         "1/8",
         {{0.5, "000", "..."}, {0.7, "100", "+.."}, {1.3, "110", "++."}, {2.0, "110", "++-"}}},
        {"finished only",
         3,
         8,
         40,
         30,
         "1/8",
         {{0.5, "000", "..."}, {0.7, "100", "+.."}, {1.3, "100", "+-."}, {2.0, "100", "+--"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Campaign(c.coins, c.coinsInLevel, c.time, c.target);
        Open();
        auto* panel = screen->coinsAndTimeLimitLevelSuccess.Get();
        ASSERT_TRUE(panel && panel->Enabled());
        EXPECT_FALSE(screen->racingLevelSuccess->Enabled());
        // Checked before any frame has run, so the counter still stands at zero.
        EXPECT_EQ(TextAt("Panel/CoinsAndTimePanel/Lines/Coins/Counter"), "0/" + std::to_string(c.coinsInLevel));
        EXPECT_EQ(TextAt("Panel/CoinsAndTimePanel/Lines/Time/Target"), Helpers::FormatRaceTime(c.target, 2) + "s");
        // Half-way through each counting slot: the coins count first when they were
        // all collected but the time was missed.
        const bool coinsFirst = c.coins == c.coinsInLevel && c.time > c.target;
        auto halfWay = [&](bool coinSlot) {
            if (coinSlot) {
                // The counter shows whole coins: half-way through its slot 3 coins read "1/8" and
                // 8 coins read "4/8".
                EXPECT_EQ(TextAt("Panel/CoinsAndTimePanel/Lines/Coins/Counter"), c.coinsMidSlot);
            } else {
                const std::string running = TextAt("Panel/CoinsAndTimePanel/TimeCounterRow/TimeCounter");
                // 20 seconds should read about 11.67 here. The tolerance of a sixtieth of the
                // total plus 0.02, about 0.35 in this case, allows for the clock moving in whole
                // frames.
                EXPECT_NEAR(std::atof(running.c_str()), c.time * 0.5833, c.time / 60 + 0.02) << running;
            }
        };
        for (const Sample& s : c.samples) {
            // Two of the samples lie behind a counting slot, so the clock stops inside that slot
            // first: at 0.95 on the way to 1.3, and at 1.55 on the way to 2.0.
            if (s.at > 0.95 && s.at < 1.55) {
                Until(0.95);
                halfWay(coinsFirst);
            } else if (s.at > 1.55) {
                Until(1.55);
                // The second slot belongs to whichever counter did not run in the first, hence the
                // negation.
                halfWay(!coinsFirst);
            }
            Until(s.at);
            EXPECT_EQ(Stars(), s.stars) << s.at;
            EXPECT_EQ(Marks("CoinsAndTimePanel", {"Finish", "Time", "Coins"}), s.marks) << s.at;
        }
        EXPECT_EQ(TextAt("Panel/CoinsAndTimePanel/TimeCounterRow/TimeCounter"), Helpers::FormatRaceTime(c.time, 2));
        EXPECT_EQ(TextAt("Panel/CoinsAndTimePanel/Lines/Coins/Counter"),
                  std::to_string(c.coins) + "/" + std::to_string(c.coinsInLevel));
        // The two moments bracket the appearance of the buttons: none at 3.15 seconds, all three
        // by 3.25.
        Until(3.15);
        EXPECT_TRUE(ShownButtons("CoinsAndTimePanel").empty());
        Until(3.25);
        EXPECT_EQ(ShownButtons("CoinsAndTimePanel"),
                  (std::vector<std::string>{"btn_menu", "btn_replay", "btn_continue"}));
        EXPECT_FALSE(game->ExperienceRewardRitualTriggeredOnlyManually);
        // The next case starts from a reset screen; otherwise its first sample would find this
        // case's stars lit.
        Reopen();
    }
}

TEST_F(LevelSuccessTest, TapShowsTheNextStarAtOnceThenSkipsASecond) {
    Campaign(8, 8, 20, 30);
    Open();
    // Lets the panel start running before the first tap, still well ahead of the first star's
    // normal time.
    Frames(2);
    LevelSuccess& panel = *screen->coinsAndTimeLimitLevelSuccess;
    ASSERT_TRUE(engine::UiAutomation::Click("Cover"));  // the tap anywhere on the results
    Frames(1);
    EXPECT_EQ(panel.starsCounted, 1);
    EXPECT_EQ(Stars().substr(0, 1), "1");
    engine::UiAutomation::Click("Cover");
    Frames(1);
    EXPECT_EQ(panel.starsCounted, 2);
    engine::UiAutomation::Click("Cover");
    Frames(1);
    EXPECT_EQ(panel.starsCounted, 3);
    // Read after the third star, when a tap has no star left to bring forward. The jump is checked
    // without a frame in between, so it must be exactly one second.
    const float before = panel.timeSinceStart;
    engine::UiAutomation::Click("Cover");
    EXPECT_NEAR(panel.timeSinceStart, before + 1.0f, 1e-4f);
    engine::UiAutomation::Click("Cover");
    Frames(1);
    // 3.2 seconds lies inside the bracket the timeline test sets for the buttons, so a second jump
    // has to make them appear.
    EXPECT_GE(panel.timeSinceStart, 3.2f);
    EXPECT_EQ(ShownButtons("CoinsAndTimePanel").size(), 3u) << "the buttons follow the skipped time";
}

TEST_F(LevelSuccessTest, CurrencyCountsFireOnceInsideTheWindow) {
    int coins = 0, gems = 0, experience = 0;
    auto a = game->OnCheckForUncountedCoins.Add([&] { ++coins; });
    auto b = game->OnCheckForUncountedGems.Add([&] { ++gems; });
    auto c = game->OnCheckForUncountedExperience.Add([&] { ++experience; });
    // Both flags are raised beforehand, so the test can watch the panel lower them, each at its
    // own moment.
    game->CoinRewardRitualTriggeredOnlyManually = game->ExperienceRewardRitualTriggeredOnlyManually = true;
    Campaign(2, 8, 40, 30);
    Open();
    Until(0.6);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(gems, 1);
    Until(2.35);
    EXPECT_EQ(experience, 0);
    EXPECT_TRUE(game->ExperienceRewardRitualTriggeredOnlyManually);
    // Experience is counted between 2.35 and 2.45 seconds, and its flag falls with it, while the
    // coin flag stays up until the window ends.
    Until(2.45);
    EXPECT_EQ(experience, 1);
    EXPECT_FALSE(game->ExperienceRewardRitualTriggeredOnlyManually);
    EXPECT_TRUE(game->CoinRewardRitualTriggeredOnlyManually);
    Until(2.6);
    EXPECT_FALSE(game->CoinRewardRitualTriggeredOnlyManually) << "the window's end hands counting back";
    // Runs well past the window to show that none of the three events fires a second time.
    Until(4);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(gems, 1);
    EXPECT_EQ(experience, 1);
}

TEST_F(LevelSuccessTest, RaceStandingsFillFromTheTopAndDeadCarsFromTheBottom) {
    meta->IsRacingLevel = true;
    // Marked as finished so that none of them is listed as still driving, which would fill rows of
    // its own.
    for (CarController* car : Opponents({"Rival", "Crash", "Wreck"})) car->IsGoalReached = true;
    // Set directly, because Campaign derives stars from coins and time, which do not decide a
    // race.
    level->StarResult = 2;
    level->GameTime = 52.5f;
    screen->OnCarReachesGoal("Rival", 50.0f, 1, false, true);
    screen->OnCarReachesGoal("<b>Me</b>", 52.5f, 2, true, true);
    // Dead cars fill the table upwards from the last row: Crash takes row 4 and Wreck, reported
    // later, row 3.
    screen->SetTextForDeadCar("Crash", false);
    screen->SetTextForDeadCar("Wreck", false);
    Open();
    EXPECT_TRUE(screen->racingLevelSuccess->Enabled());
    EXPECT_TRUE(Find("Panel/Standings")->ActiveSelf());
    EXPECT_FALSE(Find("Panel/Stats")->ActiveSelf());
    const char* names[] = {"Rival", "<b>Me</b>", "Wreck", "Crash"};
    // The leader shows the full time and later finishers their gap to it: 52.5 - 50 gives
    // "+02.50". Dead cars get a dash.
    const char* times[] = {"50.00", "+02.50", "-", "-"};
    for (int row = 0; row < 4; ++row) {
        const std::string path = "Panel/Standings/Row" + std::to_string(row + 1);
        EXPECT_EQ(TextAt(path + "/Name"), names[row]) << row;
        EXPECT_EQ(TextAt(path + "/TimeBox/Time"), times[row]) << row;
        EXPECT_FALSE(Find(path + "/Name")->GetComponent<engine::Text>()->supportRichText) << "names show as they stand";
        // Only row 1, counted from zero, is highlighted: that is where the player's own entry
        // went.
        EXPECT_EQ(screen->racingPositionAnimators1stTo4th[row]->GetBool("isHighlighted"), row == 1) << row;
    }
    Until(3.3);
    EXPECT_EQ(TextAt("Panel/RacingPanel/Title"), "比赛结束!");
    EXPECT_EQ(Stars(), "110");
    // The goals run from easiest to hardest, so second place ticks the top three and the top two
    // and misses first place.
    EXPECT_EQ(Marks("RacingPanel", {"Place3", "Place2", "Place1"}), "++-");
    EXPECT_EQ(ShownButtons("RacingPanel"), (std::vector<std::string>{"btn_menu", "btn_replay", "btn_continue"}));
}

TEST_F(LevelSuccessTest, UnfinishedOpponentsRunOnTheRaceClockFromTheBottom) {
    meta->IsRacingLevel = true;
    level->StarResult = 3;
    const std::vector<CarController*> cars = Opponents({"Ann", "Bob", "Cid"});
    // Cid is out before the finish and already holds the last row, so the two drivers still on the
    // road must fill the rows above him.
    cars[2]->IsAlive = false;
    screen->SetTextForDeadCar("Cid", false);
    level->GameTime = 40;
    screen->OnCarReachesGoal("Me", 40, 1, true, true);
    Open();
    // Set by hand instead of letting a race run on. It is the time since the player finished, and
    // unfinished opponents show it as their gap.
    level->GameFinishedTime = 1.5f;
    Frames(1);
    // From the last unfinished opponent up: Bob third, Ann second, Cid dead last.
    const char* rows[][2] = {{"Me", "40.00"}, {"Ann", "+01.50"}, {"Bob", "+01.50"}, {"Cid", "-"}};
    for (int row = 0; row < 4; ++row) {
        const std::string path = "Panel/Standings/Row" + std::to_string(row + 1);
        EXPECT_EQ(TextAt(path + "/Name"), rows[row][0]) << row;
        EXPECT_EQ(TextAt(path + "/TimeBox/Time"), rows[row][1]) << row;
    }
    level->GameFinishedTime = 2.25f;
    Frames(1);
    EXPECT_EQ(TextAt("Panel/Standings/Row2/TimeBox/Time"), "+02.25") << "redrawn each frame";
    // With both remaining cars home and Cid dead nobody is left to wait for, and the live rows
    // must stop changing. The jump to 9 below would show if they did not.
    cars[0]->IsGoalReached = cars[1]->IsGoalReached = true;
    Frames(1);
    EXPECT_FALSE(screen->arePlayersLeft);
    level->GameFinishedTime = 9;
    Frames(1);
    EXPECT_EQ(TextAt("Panel/Standings/Row2/TimeBox/Time"), "+02.25") << "no longer listed";
}

TEST_F(LevelSuccessTest, DeadCarsBeyondTheTableAllLandInTheFirstRow) {
    meta->IsRacingLevel = true;
    // Three opponents and the player make a table of four rows.
    Opponents({"X", "Y", "Z"});
    const char* dead[] = {"A", "B", "C", "D", "E", "F"};
    // A to D fill rows 4 to 1. E and F find no row left and overwrite the first, so F remains,
    // while the count still goes on to 6.
    for (const char* name : dead) screen->SetTextForDeadCar(name, false);
    const char* rows[] = {"F", "C", "B", "A"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(TextAt("Panel/Standings/Row" + std::to_string(row + 1) + "/Name"), rows[row]) << row;
    EXPECT_EQ(screen->numberOfDeadPlayers, 6);
}

TEST_F(LevelSuccessTest, ThreeCarRaceKeepsOneRowPerCar) {
    meta->IsRacingLevel = true;
    level->StarResult = 3;
    // Two opponents and the player: one car fewer than the table has rows, so the fourth row has
    // to disappear.
    const std::vector<CarController*> cars = Opponents({"Ann", "Bob"});
    level->GameTime = 30;
    screen->OnCarReachesGoal("Me", 30, 1, true, true);
    Open();
    level->GameFinishedTime = 1;
    Frames(1);
    EXPECT_EQ(TextAt("Panel/Standings/Row3/Name"), "Bob") << "the last opponent's live entry takes the last place";
    EXPECT_EQ(TextAt("Panel/Standings/Row2/Name"), "Ann");
    EXPECT_FALSE(Find("Panel/Standings/Row4")->ActiveSelf());
    // Bob drove in row 3 but finishes second, so his result replaces Ann's live entry in row 2 and
    // she has to move down.
    screen->OnCarReachesGoal("Bob", 31.5f, 2, false, true);
    // The flag is raised after the result is entered and before the next frame, so the redraw no
    // longer treats him as driving.
    cars[1]->IsGoalReached = true;
    Frames(1);
    screen->OnCarReachesGoal("Ann", 32, 3, false, true);
    cars[0]->IsGoalReached = true;
    Frames(1);
    const char* rows[][2] = {{"Me", "30.00"}, {"Bob", "+01.50"}, {"Ann", "+02.00"}};
    for (int row = 0; row < 3; ++row) {
        // Gaps are taken from the winner's 30 seconds: 31.5 gives "+01.50" and 32 gives "+02.00",
        // no longer the running clock.
        const std::string path = "Panel/Standings/Row" + std::to_string(row + 1);
        EXPECT_EQ(TextAt(path + "/Name"), rows[row][0]) << row;
        EXPECT_EQ(TextAt(path + "/TimeBox/Time"), rows[row][1]) << row;
    }
    // Hiding the results empties the table for the next race.
    Reopen();
    EXPECT_EQ(TextAt("Panel/Standings/Row1/Name"), "");
}

TEST_F(LevelSuccessTest, LostRaceShowsNoStarsAndNoNextButton) {
    meta->IsRacingLevel = true;
    Opponents({"A", "B", "C"});
    level->StarResult = 0;
    // The second argument marks the player's own car, so its row, the last of four, is highlighted
    // as it would be after a finish.
    screen->SetTextForDeadCar("Me", true);
    EXPECT_TRUE(screen->racingPositionAnimators1stTo4th[3]->GetBool("isHighlighted"));
    Open();
    Until(3.3);
    EXPECT_EQ(Stars(), "000");
    EXPECT_EQ(Marks("RacingPanel", {"Place3", "Place2", "Place1"}), "---");
    // Without a locked next main level there is nothing to skip to.
    EXPECT_EQ(ShownButtons("RacingPanel"), (std::vector<std::string>{"btn_menu", "btn_replay"}));
}

TEST_F(LevelSuccessTest, RecordLine) {
    struct Case {
        float time, record;
        bool isNew, first;
        bool bestShown, newShown;
        const char* finish;
        const char* shownRecord;
    };
    const Case cases[] = {
        {20.5f, -1, true, true, false, false, "20.50", "20.50"},
        {19.25f, 20.5f, true, false, true, true, "19.25", "19.25"},
        {25, 19.25f, false, false, true, false, "25.00", "19.25"},
        {7.456f, -1, false, false, true, false, "07.46", "00.00"},
    };
    // A record of -1 stands for none. The personal best line shows unless this is the first
    // result, and the new-record mark only when an earlier record was beaten. With no record, a
    // run that is not new shows "00.00".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        screen->OnRecordTimeChecked(c.time, c.record, c.isNew, c.first);
        EXPECT_EQ(Find("Panel/Stats/StatFieldRecord/PersonalBestTime")->ActiveSelf(), c.bestShown);
        EXPECT_EQ(Find("Panel/Stats/StatFieldRecord/NewRecord")->ActiveSelf(), c.newShown);
        EXPECT_EQ(TextAt("Panel/Stats/StatFieldRecord/FinishTime"), c.finish);
        EXPECT_EQ(TextAt("Panel/Stats/StatFieldRecord/PersonalBestTime/Record"), c.shownRecord);
        // The result is handed to both panels whichever kind of level is running; one field is
        // checked on each. The record time arrives unchanged, -1 included.
        EXPECT_EQ(screen->coinsAndTimeLimitLevelSuccess->isNewRecord, c.isNew);
        EXPECT_FLOAT_EQ(screen->racingLevelSuccess->recordTime, c.record);
    }
}

TEST_F(LevelSuccessTest, ANamelessLevelShowsItsNumberWithoutEmptyQuotes) {
    // The fixture creates no level table, so this test adds its own with one named and one
    // nameless level.
    auto* levels = GameObject::Create("Levels")->AddComponent<LevelDataManager>();
    levels->CurrentLevels.resize(2);
    levels->CurrentLevels[0].LevelCode = "1";
    levels->CurrentLevels[0].NameOrNull = "Dunes";
    levels->CurrentLevels[1].LevelCode = "2";
    levels->CurrentLevels[1].GlobalOrderNumber = 1;
    struct Case {
        int gon;
        const char* number;
        const char* name;
    };
    const Case cases[] = {{0, "1", "\"Dunes\""}, {1, "2", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gon);
        game->SelectedGlobalOrderNumber = c.gon;
        Campaign(3, 3, 10.f, 20.f);
        // Resets the screen before opening, so the name shown for the first level cannot linger on
        // the nameless one.
        Reopen();
        Open();
        EXPECT_EQ(screen->levenNumberText->text, c.number);
        EXPECT_EQ(screen->levelNameText->text, c.name);
    }
}

TEST_F(LevelSuccessTest, TimeFormHasTwoIntegerDigitsAndTwoDecimals) {
    const std::pair<float, const char*> cases[] = {{0, "00.00"},     {5.5f, "05.50"},      {7.456f, "07.46"},
                                                   {61.2f, "61.20"}, {123.456f, "123.46"}, {-0.5f, "-00.50"}};
    // Rounded to two decimals and padded to at least two integer digits: 7.456 becomes "07.46",
    // and 123.456 keeps all three. A minus sign stands before the padding, as in "-00.50".
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameSuccessUI::FormatTime00(seconds), text) << seconds;
}

TEST_F(LevelSuccessTest, FlipBonusShowsOnlyAfterFlipsAndSettlesAfterTheStars) {
    for (int flips : {0, 3}) {
        SCOPED_TRACE(flips);
        Campaign(8, 8, 20, 30);
        level->BackflipsDone = flips;
        // Three backflips and one frontflip make a bonus of 4. Without flips the line is hidden,
        // yet its text must still settle at "+0".
        level->FrontflipsDone = flips ? 1 : 0;
        Open();
        EXPECT_EQ(Find("Panel/Stats/StatFieldFlipCoins/FlipBonus")->ActiveSelf(), flips > 0);
        // Read just after the last star's time, when the bonus must have reached its final value.
        Until(1.85);
        EXPECT_EQ(TextAt("Panel/Stats/StatFieldFlipCoins/FlipBonus/FlipCoinBonus"),
                  "+" + std::to_string(flips ? flips + 1 : 0));
        Reopen();
    }
}

TEST_F(LevelSuccessTest, SettledResultsFitPhoneAndDesktopScreens) {
    const std::pair<int, int> sizes[] = {{1920, 1080}, {1280, 720}, {2340, 1080}, {1024, 768}};
    for (bool racing : {false, true}) {
        meta->IsRacingLevel = racing;
        Campaign(8, 8, 20, 30);
        screen->OnCarReachesGoal("Rival", 50.0f, 1, false, true);
        Open();
        // Late enough for stars, counters and buttons to have appeared, so the final layout is
        // measured.
        Until(3.8);
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (racing ? " race" : ""));
            engine::UiScreen::SetSize(w, h);
            // One frame lets the canvas scale and the layout follow the new size before corners
            // are read.
            Frames(1);
            std::vector<engine::RectTransform*> rects;
            screen->gameObject().GetComponentsInChildren(rects);
            // Text widths are compared only when a real font is loaded; with the built-in one that
            // check is skipped, while the corners are still tested.
            const bool font = !engine::Font::Default()->IsBuiltin();
            for (engine::RectTransform* rt : rects) {
                engine::Vector3 c[4];
                rt->GetWorldCorners(c);
                const std::string name = rt->gameObject().Name();
                // Corner 0 is the lower left and corner 2 the upper right, in screen units. Half a
                // unit of slack absorbs rounding from the scaling.
                EXPECT_GE(c[0].x, -0.5f) << name;
                EXPECT_GE(c[0].y, -0.5f) << name;
                EXPECT_LE(c[2].x, w + 0.5f) << name;
                EXPECT_LE(c[2].y, h + 0.5f) << name;
                auto* text = rt->gameObject().GetComponent<engine::Text>();
                if (!font || !text || text->text.empty()) continue;
                EXPECT_LE(text->PreferredWidth(), rt->rect().width + 0.5f) << name << " \"" << text->text << "\"";
            }
        }
        // Sets one common size before the screen is reset, so the race pass does not open on the
        // last size tried.
        engine::UiScreen::SetSize(1280, 720);
        Reopen();
    }
}

}  // namespace
