// The events page and its cards over the game's real menu, the finish dialog's
// sides and the pre-race panel's gem check.
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/MyTimeUtils.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "garage/MyMainMenuHandle.h"
#include "level/LevelController.h"
#include "modes/events/EventFinishedUI.h"
#include "modes/events/EventGameUI.h"
#include "modes/events/EventLevelInfoUI.h"
#include "modes/events/EventManager.h"
#include "modes/events/EventMenuUI.h"
#include "support/TestSession.h"
#include "ui/GameUI.h"
#include "vehicles/TrackDataCompressed.h"

namespace {

// Exercises the event screens headlessly: the fixture loads the Startup scene, ticks it until the
// managers and the page exist, fixes the clock, and swaps in a ghost source that answers 40
// seconds. The tests then write into the event manager's records or the level controller's result,
// open the page or the finish dialog, tick a few frames and compare texts and active flags.
// Manager, page and records are shared through singletons, so a test that loops over cases has to
// overwrite or reset what the previous case left.
double LocalMs(int y, unsigned mo, unsigned d, int h) {
    using namespace std::chrono;
    // The type is spelled out in full because the variable being declared is also called day, and
    // its name already hides the type inside its own initializer.
    const sys_days day = year{y} / month{mo} / std::chrono::day{d};
    // No time zone is applied: the date and hour are counted straight from the epoch. For
    // 2023-05-03 at 12 that is 19480 days and 12 hours, or 1683115200000 ms.
    return static_cast<double>(duration_cast<milliseconds>(day.time_since_epoch() + hours(h)).count());
}

// Wraps one compressed track in the JSON array a ghost source hands back. The ToJson text is
// spliced in without quotes, so it becomes the value of compressData itself. The number is 1
// whichever level is asked for.
std::string Resource(float time) {
    TrackDataCompressed c;
    c.Time = time;
    c.Data = {"0_10000", "0_500", "100", "0", "0", "0"};
    c.Car = Car::Viper;
    c.CarParts = std::vector<int>{};
    c.Name = "Otso";
    c.Flag = "EE";
    return R"([{"globalNumber":1,"compressData":)" + c.ToJson() + "}]";
}

class EventScreensTest : public ::testing::Test {
protected:
    // The order matters: the singletons are read after the scene has loaded and run 20 frames, and
    // the clock, ghost source and unlocked columns are in place before the unlock check runs, so
    // the check works with the test's values.
    EventScreensTest() {
        world->Scenes().LoadScene("Startup");
        LocalDataManager::Instance->SetIsFirstStart(false);
        Frames(20);
        events = EventManager::Instance;
        page = EventMenuUI::Instance;
        Common::MyTimeUtils::SetClock(LocalMs(2023, 5, 3, 12));
        // Ignores the level it is asked for, so each card races the same 40-second ghost and
        // expected differences can be worked out by hand.
        events->ghostSource = [](const std::string&) -> std::optional<std::string> { return Resource(40.f); };
        OptionsHelper::SetColumnsUnlocked(EventManager::kUnlockColumn);
        events->CheckEventsUnlockedStatus();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    // Uses at(), so a page with too few cards throws here instead of reading past the end.
    EventLevelInfoUI& Card(int i) { return *page->eventLevelInfoUIs.at(static_cast<std::size_t>(i)).Get(); }
    // Takes a position on the page, not a level index: levelIndexes translates it first. The
    // reference lets a test write best time, win and attempts straight into the manager's record.
    EventData& Record(int card) { return *events->RecordOf(events->levelIndexes[static_cast<std::size_t>(card)]); }
    // The extra frame lets the page react to the section change before anything is checked.
    void OpenPage() {
        Common::MyMainMenuHandle::Instance->SwitchToSection(MainMenuSection::EVENTS);
        Frames(1);
    }

    // Members are built in this order and destroyed in reverse, so the data folder outlives the
    // session, and world can be initialised from a session that already exists.
    engine::test::TempDataFolder data;
    app::GameSession session{test_support::TestSession{}};
    engine::World* world = &session.World();
    EventManager* events = nullptr;
    EventMenuUI* page = nullptr;
};

TEST_F(EventScreensTest, OnlyTheFirstCardOpensAndEachUnlockShowsOnceEver) {
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->eventLevelInfoUIs.size(), 3u);
    OpenPage();
    EXPECT_EQ(page->State, EventMenuUI::EventMenuState::Events);
    EXPECT_TRUE(page->ParentObject->ActiveInHierarchy());
    EXPECT_EQ(OptionsHelper::LatestSeenEventID(), events->EventID);
    EXPECT_TRUE(Card(0).clickable);
    EXPECT_FALSE(Card(1).clickable);
    EXPECT_FALSE(Card(2).clickable);
    EXPECT_TRUE(Card(0).ButtonActiveGO->ActiveSelf());
    EXPECT_TRUE(Card(1).ButtonInactiveGO->ActiveSelf());
    EXPECT_EQ(Card(0).DifficultyText->text, "新手玩家");
    EXPECT_EQ(Card(2).DifficultyText->text, "大神玩家");
    EXPECT_EQ(Card(0).OpponentTime->text, "40.000");
    EXPECT_EQ(Card(0).OpponentNames[0]->text, "Otso");

    // Card 0 beaten: card 1 opens, its unlock plays now and never again.
    Record(0).hasWon = true;
    Record(0).bestTime = 38.766f;
    // The first pass should play the unlock of card 1, the second should not: the count stays at 1
    // on both because the opened index, by then 1, is remembered.
    for (int open = 0; open < 2; ++open) {
        // Leaving for another section closes the page, so the OpenPage below is a real reopening
        // and not a repeat on an open page.
        Common::MyMainMenuHandle::Instance->SwitchToSection(MainMenuSection::LEVEL_SELECTION);
        EXPECT_EQ(page->State, EventMenuUI::EventMenuState::Closed);
        OpenPage();
        EXPECT_TRUE(Card(1).clickable);
        EXPECT_FALSE(Card(2).clickable);
        EXPECT_EQ(Card(1).unlockAnimationsPlayed, 1);
        EXPECT_EQ(OptionsHelper::LatestOpenedEventIndex(), 1);
    }
}

// best and won are written into the record; the last three are the texts and visibility expected
// on the card.
struct CardCase {
    const char* what;
    float best;
    bool won;
    std::string playerTime;
    std::string delta;
    bool timeShown;
};

TEST_F(EventScreensTest, CardShowsTheBestTimeAndItsDifferenceToTheGhost) {
    // Differences are player minus ghost, with a sign: 38.766 - 40.000 gives -1.234 and 42.5 - 40
    // gives +2.500. The last case has 35 seconds without a win, which beats 40 on paper, so it
    // can't have been a finished race and is shown as no time.
    const CardCase cases[] = {
        {"no time yet", 0, false, "-", "", false},
        {"won by 1.234", 38.766f, true, "38.766", "-1.234", true},
        {"lost by 2.5", 42.5f, false, "42.500", "+2.500", true},
        {"died before the ghost's time", 35.f, false, "-", "", false},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.what);
        Record(0).bestTime = c.best;
        Record(0).hasWon = c.won;
        // The page is not closed between cases, so from the second one on this relies on switching
        // to the same section again refreshing the cards.
        OpenPage();
        EXPECT_EQ(Card(0).PlayerTime->text, c.playerTime);
        EXPECT_EQ(Card(0).PlayerDeltaTime->text, c.delta);
        EXPECT_EQ(Card(0).PlayerTimeParent->ActiveSelf(), c.timeShown);
        EXPECT_EQ(Card(0).enabledIfHasWon[0]->ActiveSelf(), c.won);
    }
}

TEST_F(EventScreensTest, RankOfTheCardFromTheRankClient) {
    // The first number of each item decides the rank text: 5 gives a place, while 0 and -2 both
    // read as unranked. The win and loss counts are shown whatever the rank is.
    const std::pair<Common::EventRankItem, const char*> cases[] = {
        {{0, 3, 4}, "未上榜"}, {{-2, 0, 0}, "未上榜"}, {{5, 10, 2}, "第5名"}};
    for (const auto& [item, text] : cases) {
        Card(1).UpdateRank(item);
        EXPECT_EQ(Card(1).m_lbRank->text, text);
        EXPECT_EQ(Card(1).Winners->text, std::to_string(item.winCount));
        EXPECT_EQ(Card(1).Losers->text, std::to_string(item.lostCount));
    }
}

TEST_F(EventScreensTest, ACardWithoutItsGhostStaysClosed) {
    events->ghostSource = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    engine::LogCapture log;
    // The fixture has already set the event up with the 40-second ghost, so a reload is needed for
    // the empty source to take effect.
    events->ReloadEvent();
    OpenPage();
    EXPECT_FALSE(Card(0).clickable);
    EXPECT_TRUE(Card(0).ButtonInactiveGO->ActiveSelf());
    // Pressing it anyway plays nothing.
    Card(0).OnButtonPressed();
    EXPECT_FALSE(GameManager::Instance->IsEvent);
}

TEST_F(EventScreensTest, APaidRetryNeedsGemsAndTheFreeRaceDoesNot) {
    engine::GameObject* o = engine::GameObject::Create("EventGame");
    EventGameUI* panel = o->AddComponent<EventGameUI>();
    // Set before SetEvent, so the panel describes the level whose record the loop changes.
    events->currentLevel = events->levelIndexes[0];
    struct Case {
        int attempts;
        int gems;
        bool starts;
    };
    // Zero attempts is the free race and starts with no gems; after one attempt, 0 gems blocks the
    // start with a message and 3 gems allow it.
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 3, true}}) {
        SCOPED_TRACE(c.attempts * 10 + c.gems);
        Record(0).attempts = c.attempts;
        PlayfabDataManager::Instance->SetGems(c.gems);
        // The first case leaves the race on and the second leaves a message, so both are cleared
        // or the next case would see old values.
        events->IsRaceOn = false;
        panel->shownMessage.clear();
        panel->SetEvent();
        panel->OnRaceButtonPressed();
        EXPECT_EQ(events->IsRaceOn, c.starts);
        EXPECT_EQ(panel->shownMessage, c.starts ? "" : "Not enough gems!");
    }
}

// win is the expected verdict and also decides which buttons show; the texts are those of the
// winner's and loser's sides, whichever driver stands there.
struct FinishCase {
    const char* what;
    GameResult result;
    float time;
    bool win;
    std::string winnerName;
    std::string winnerDelta;
    std::string loserTime;
    std::string loserDelta;
};

TEST_F(EventScreensTest, FinishDialogPutsTheFasterDriverFirst) {
    const std::string player = PlayfabDataManager::Instance->PlayerName();
    // Against the 40-second ghost, 38.766 wins by 1.234. Exactly 40 is not faster, so it loses,
    // and the loser's time is a dash. A death at 12 seconds loses too, since the result is Defeat
    // however low the time.
    const FinishCase cases[] = {
        {"won by 1.234", GameResult::Victory, 38.766f, true, player, "-1.234", "40.000", ""},
        {"a tie is a loss", GameResult::Victory, 40.f, false, "Otso", "", "-", ""},
        {"slower at the goal", GameResult::Victory, 42.5f, false, "Otso", "", "42.500", "+2.500"},
        {"died before the ghost's time", GameResult::Defeat, 12.f, false, "Otso", "", "-", ""},
    };
    events->currentLevel = events->levelIndexes[0];
    // The level is set in two places, the event manager and the game manager, and they must name
    // the same one.
    GameManager::Instance->SelectedGlobalOrderNumber = *EventManager::GlobalOrderNumberOf(events->currentLevel);
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.what);
        LevelController::Instance->gameResult = c.result;
        LevelController::Instance->GameTime = c.time;
        // The verdict comes from the result and time written just above, so both are set before it
        // is asked.
        EXPECT_EQ(events->WasEventVictory(), c.win);
        GameUI::Instance->EventLevelFinished();
        Frames(2);
        EventFinishedUI* dialog = world->FindObjectOfType<EventFinishedUI>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->WinnerNameText->text, c.winnerName);
        EXPECT_EQ(dialog->WinnerDeltaTimeText->text, c.winnerDelta);
        EXPECT_EQ(dialog->LoserTimeText->text, c.loserTime);
        EXPECT_EQ(dialog->LoserDeltaTimeText->text, c.loserDelta);
        EXPECT_EQ(dialog->m_ObjBtnContinue->ActiveSelf(), c.win);
        EXPECT_EQ(dialog->m_ObjBtnReplay->ActiveSelf(), !c.win);
        EXPECT_EQ(dialog->m_ObjBtnHome->ActiveSelf(), !c.win);
        // Closing and ticking once removes this dialog, so the next case's FindObjectOfType does
        // not pick up the old one with the old texts.
        dialog->Close();
        Frames(1);
    }
}

TEST_F(EventScreensTest, ANamelessLevelGoesByItsCodeOnTheCardAndTheFinishDialog) {
    struct NameCase {
        int card;
        std::string onCard;
        std::string onDialog;
    };
    // The first level has a name, the second (code "2") none.
    events->levelIndexes[0] = 0;
    // The indexes are replaced before the page opens, since the cards take their names on opening.
    events->levelIndexes[1] = 1;
    // A real name is quoted on the card but not in the dialog; the fallback code appears without
    // quotes in both.
    const NameCase cases[] = {{0, "\"沙漠起步\"", "沙漠起步"}, {1, "2", "2"}};
    OpenPage();
    for (const NameCase& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        EXPECT_EQ(Card(c.card).LevelName->text, c.onCard);
        events->currentLevel = events->levelIndexes[static_cast<std::size_t>(c.card)];
        GameManager::Instance->SelectedGlobalOrderNumber = *EventManager::GlobalOrderNumberOf(events->currentLevel);
        LevelController::Instance->gameResult = GameResult::Defeat;
        GameUI::Instance->EventLevelFinished();
        Frames(2);
        EventFinishedUI* dialog = world->FindObjectOfType<EventFinishedUI>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->LevelNameText->text, c.onDialog);
        dialog->Close();
        Frames(1);
    }
}

}  // namespace
