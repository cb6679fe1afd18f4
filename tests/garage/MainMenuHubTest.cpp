// The main menu's section hub and the menu around it, driven by their buttons
// in the started game: section switches and their guarded event, the menu's
// set-up (the store section left, one unlock spotlight per opening, the cup
// and endless entries), the two-tap start and the rate-me rule.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MusicController.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/graphics/Light.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "garage/MainMenuUI.h"
#include "garage/MyMainMenuHandle.h"
#include "level/SceneLightsToggler.h"
#include "support/StartedGame.h"
#include "ui/DialogMgr.h"
#include "ui/LevelSelectionHandler.h"
#include "ui/TutorialDialog.h"

namespace {

using Section = MainMenuSection;
using engine::UiAutomation;

// The started game is a base class, so it is constructed before the reference members are bound to
// its singletons; as a member it would come too late. The hub keeps the current section, the menu
// its entries and the selected level, and the game manager opens the menu and the garage.
class MainMenuHub : public ::testing::Test, protected test_support::StartedGame {
protected:
    MainMenuHub()
        : hub(*Common::MyMainMenuHandle::Instance), menu(*MainMenuUI::Instance), game(*GameManager::Instance) {}

    // Looks only at the direct children of the dialog manager's object and gathers those that
    // carry a TutorialDialog.
    std::vector<Common::TutorialDialog*> Spotlights() const {
        std::vector<Common::TutorialDialog*> found;
        const engine::Transform& host = Common::DialogMgr::instance->transform();
        for (int i = 0; i < host.ChildCount(); ++i)
            if (auto* t = host.GetChild(i)->gameObject().GetComponent<Common::TutorialDialog>()) found.push_back(t);
        return found;
    }
    // The dialogs are gathered into a list before the first is closed, so closing cannot disturb
    // the walk over the children. The frame afterwards lets the closing finish.
    void CloseSpotlights() {
        for (Common::TutorialDialog* t : Spotlights()) t->Btn_Close();
        Frames(1);
    }
    // Gives one star to each of the first levels numbered from 1000. The same keys are used at
    // every call, so the counts do not add up: 6 and then 15 makes 15 levels with stars, not 21.
    static void GiveStars(int levelsWithStars) {
        PlayfabDataManager* profile = PlayfabDataManager::Instance;
        for (int i = 0; i < levelsWithStars; ++i) profile->PlayerData.LevelData[std::to_string(1000 + i)].stars = 1;
    }

    Common::MyMainMenuHandle& hub;
    MainMenuUI& menu;
    GameManager& game;
};

TEST_F(MainMenuHub, EverySectionRequestRaisesTheSwitchAndOnlyAChangeMovesThePrevious) {
    int raised = 0;
    auto listener = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([&] { ++raised; });
    struct Step {
        Section to, current, previous;
    };
    // The hub starts in the level selection. The second step asks for the section already current:
    // the previous section must stay LEVEL_SELECTION and not become EVENTS, or the way back would
    // be lost.
    const Step steps[] = {
        {Section::EVENTS, Section::EVENTS, Section::LEVEL_SELECTION},
        {Section::EVENTS, Section::EVENTS, Section::LEVEL_SELECTION},  // the section already current
        {Section::CUP_RACING_SELECTION, Section::CUP_RACING_SELECTION, Section::EVENTS},
        {Section::STORE, Section::STORE, Section::CUP_RACING_SELECTION},
        {Section::LEVEL_SELECTION, Section::LEVEL_SELECTION, Section::STORE},
    };
    int expected = 0;
    for (const Step& s : steps) {
        hub.SwitchToSection(s.to);
        EXPECT_EQ(hub.CurrentMainMenuSection, s.current);
        EXPECT_EQ(hub.PreviousMainMenuSection, s.previous);
        EXPECT_EQ(raised, ++expected) << "raised also when the section stays";
    }
}

TEST_F(MainMenuHub, AListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> order;
    auto first = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([&] { order.push_back("first"); });
    // The throwing listener sits between two others, so the test sees both that the one before it
    // ran and that the one after it is still reached.
    auto broken = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([&] {
        order.push_back("broken");
        throw std::runtime_error("the page is gone");
    });
    auto last = Common::MyMainMenuHandle::MainMenuSwitchAction.Add([&] { order.push_back("last"); });
    // Made before the switch, so that the message logged during it is caught.
    engine::LogCapture log;
    hub.SwitchToSection(Section::TASKS);
    EXPECT_EQ(hub.CurrentMainMenuSection, Section::TASKS) << "the switch itself has happened";
    EXPECT_EQ(order, (std::vector<std::string>{"first", "broken", "last"}));
    EXPECT_TRUE(log.Contains("the page is gone"));
}

// The store is left by a real section switch, which is why it shows up as the previous section
// afterwards.
TEST_F(MainMenuHub, OpeningTheMenuInTheStoreSectionLandsOnTheLevelMap) {
    hub.SwitchToSection(Section::STORE);
    game.OpenMenu();
    EXPECT_EQ(hub.CurrentMainMenuSection, Section::LEVEL_SELECTION);
    EXPECT_EQ(hub.PreviousMainMenuSection, Section::STORE);
}

TEST_F(MainMenuHub, AtColumnTwentySixEachOpeningShowsOneUnlockSpotlightInTurn) {
    std::vector<LevelData> levels;
    // One level per column, so that the unlocked column number and the level's index are the same
    // and 26 unlocked columns give 26 as the largest column. Forty levels leave room beyond it.
    for (int i = 0; i < 40; ++i) {
        LevelData d;
        d.Index = d.GlobalOrderNumber = d.ColumnNumber = i;
        d.LevelCode = std::to_string(i + 1);
        levels.push_back(d);
    }
    LevelDataManager::Instance->CurrentLevels = levels;
    OptionsHelper::SetColumnsUnlocked(26);
    ASSERT_EQ(LevelDataManager::Instance->GetLargestUnlockedColumnNumber(), 26);
    const Common::TutorialType expected[] = {Common::TutorialType::Unlock_Cup, Common::TutorialType::Unlock_Event,
                                             Common::TutorialType::Unlock_Endless};
    // All three spotlights are due at once at this column. Each opening may show just one of them,
    // and the next in the order comes only with the next opening, after the shown one was closed.
    for (Common::TutorialType kind : expected) {
        SCOPED_TRACE(static_cast<int>(kind));
        game.OpenMenu();
        const auto shown = Spotlights();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->m_TutorialType, kind);
        CloseSpotlights();
    }
    game.OpenMenu();
    EXPECT_TRUE(Spotlights().empty()) << "each spotlight is shown once";
    EXPECT_TRUE(OptionsHelper::HasUnlockEndlessTutorialShowed());
}

TEST_F(MainMenuHub, TheCupSpotlightLightsTheCupButtonAndItsTapOpensTheCups) {
    // Twelve columns are past position 10, where the cups open, but short of 25, where the endless
    // mode does. The flag is cleared so that the cup spotlight counts as not yet shown.
    OptionsHelper::SetColumnsUnlocked(12);
    OptionsHelper::SetHasUnlockCupTutorialShowed(false);
    game.OpenMenu();
    const auto shown = Spotlights();
    ASSERT_EQ(shown.size(), 1u);
    // The see-through rectangle takes the size of the side bar's cup button.
    EXPECT_EQ(shown[0]->m_rtUnmask->sizeDelta, menu.m_rtBtnCupTab->rect().size());
    EXPECT_TRUE(shown[0]->m_ObjDescText->ActiveSelf());
    Frames(1);
    // The tap goes to the spotlight's see-through rectangle, not to the cup button beneath it. It
    // must both switch the section and close the spotlight.
    ASSERT_TRUE(UiAutomation::Click("Unmask"));
    Frames(1);
    EXPECT_EQ(hub.CurrentMainMenuSection, Section::CUP_RACING_SELECTION);
    EXPECT_TRUE(Spotlights().empty());
}

TEST_F(MainMenuHub, AFirstTapSelectsALevelAndASecondTapOnItOpensTheGarage) {
    // Five columns make level 2 an open one while level 0 is the saved selection, so the first tap
    // is a real change of level.
    OptionsHelper::SetColumnsUnlocked(5);
    OptionsHelper::SetCurrentGlobalOrderNumber(0);
    game.OpenMenu();
    // The map's window starts at level 0: pool slot 2 shows level 2.
    ASSERT_TRUE(UiAutomation::Click("LevelButton_2"));
    Frames(2);
    EXPECT_FALSE(game.IsGarageOpen) << "the first tap only selects";
    EXPECT_EQ(menu.selectedGlobalOrderNumber, 2);
    EXPECT_EQ(OptionsHelper::CurrentGlobalOrderNumber(), 2);
    // The selection is held in three places, the menu, the saved options and the map's handler,
    // and the first tap must bring all of them to 2.
    EXPECT_EQ(menu.levelSelectionHandler->selectedLevelIndex, 2);
    ASSERT_TRUE(UiAutomation::Click("LevelButton_2"));
    // Checked before a frame has run; the garage itself opens only in the frame after.
    EXPECT_TRUE(menu.LoadingGarageScreen->ActiveSelf()) << "the garage's loading screen shows at once";
    Frames(1);
    EXPECT_TRUE(game.IsGarageOpen);
    EXPECT_EQ(game.SelectedGlobalOrderNumber, 2);
}

TEST_F(MainMenuHub, RateMeAsksAtSixThenSixteenThenThirtySixCompletedLevelsAndNeverInTheFirstFortySeconds) {
    LocalDataManager& store = *LocalDataManager::Instance;
    GiveStars(6);
    // The first half needs a game still within its first 40 seconds, so nothing before it may run
    // many frames.
    ASSERT_LE(engine::Time::GameTime(), MainMenuUI::kRateMeAfterSeconds);
    EXPECT_FALSE(menu.CheckShouldShowRateMeDialog());
    EXPECT_EQ(store.RateMeLevelToAskAgain(), 6) << "nothing changes within 40 s";
    EXPECT_EQ(store.RateMeAskedOnAndroid(), 0);
    // Runs the rest of the 40 seconds at 60 frames each, plus half a second to be clearly past the
    // limit. From a game time of 0 that is 2400 + 30 = 2430 frames.
    Frames(static_cast<int>((MainMenuUI::kRateMeAfterSeconds - engine::Time::GameTime()) * 60) + 30);
    struct Step {
        int completed;
        bool asks;
        int threshold, asked;
    };
    // Six completed levels meet the first threshold, which moves on to 16. Fifteen is one short
    // and changes nothing. Sixteen asks again and moves the threshold to 36. The asked count rises
    // only when the dialog is due.
    const Step steps[] = {{6, true, 16, 1}, {15, false, 16, 1}, {16, true, 36, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.completed);
        GiveStars(s.completed);
        EXPECT_EQ(menu.CheckShouldShowRateMeDialog(), s.asks);
        EXPECT_EQ(store.RateMeLevelToAskAgain(), s.threshold);
        EXPECT_EQ(store.RateMeAskedOnAndroid(), s.asked);
    }
}

TEST_F(MainMenuHub, TheEntriesOpenAtTheirUnlockPositionsAndStayAsTheyWereWithoutAMainLevelThere) {
    // The campaign's main row reaches position 25: its open level opens the endless mode.
    OptionsHelper::SetColumnsUnlocked(100);
    game.OpenMenu();
    EXPECT_TRUE(menu.globalOrderOfUnlockEndlessModeColumnHasBeenSet);
    EXPECT_TRUE(menu.endlessEnabledParent->ActiveSelf());
    EXPECT_FALSE(menu.endlessDisabledParent->ActiveSelf());
    // Position 10 exists: its level is open, so the cups are.
    ASSERT_TRUE(menu.globalOrderOfUnlockCupsLevelColumnHasBeenSet);
    EXPECT_TRUE(menu.cupsEnabledParent->ActiveSelf());
    EXPECT_FALSE(menu.cupsDisabledParent->ActiveSelf());

    // A catalogue of eight levels has no position 10 either: its map records nothing and the entry stays.
    std::vector<LevelData> levels(8);
    for (int i = 0; i < 8; ++i)
        levels[static_cast<std::size_t>(i)].Index = levels[static_cast<std::size_t>(i)].GlobalOrderNumber = i;
    LevelDataManager::Instance->CurrentLevels = levels;
    // The first half left both entries open, so flags and objects are put back to closed by hand.
    // If they are still closed at the end, the opening of the menu has not touched them.
    menu.globalOrderOfUnlockCupsLevelColumnHasBeenSet = false;
    menu.cupsEnabledParent->SetActive(false);
    menu.cupsDisabledParent->SetActive(true);
    menu.globalOrderOfUnlockEndlessModeColumnHasBeenSet = false;
    menu.endlessEnabledParent->SetActive(false);
    menu.endlessDisabledParent->SetActive(true);
    // A second map is built because the unlock positions are recorded while the buttons are made,
    // and the first map was built from the full campaign.
    auto* map = engine::GameObject::Create("Map")->AddComponent<LevelSelectionHandler>();
    map->BuildLevelButtons();
    game.OpenMenu();
    EXPECT_FALSE(menu.globalOrderOfUnlockCupsLevelColumnHasBeenSet);
    EXPECT_FALSE(menu.cupsEnabledParent->ActiveSelf());
    EXPECT_TRUE(menu.cupsDisabledParent->ActiveSelf());
    EXPECT_FALSE(menu.globalOrderOfUnlockEndlessModeColumnHasBeenSet);
    EXPECT_FALSE(menu.endlessEnabledParent->ActiveSelf());
    EXPECT_TRUE(menu.endlessDisabledParent->ActiveSelf());
}

TEST_F(MainMenuHub, TheMenuTrackReturnsWithEverySectionSwitchAndGarageToggle) {
    MusicController& music = *MusicController::Instance;
    LocalDataManager::Instance->SetIsFirstStart(false);
    // Sets the flag to false first, so that the true seen later can only come from the section
    // switch.
    music.ToggleMenuAndGameMusic(false, true);  // a level's music
    ASSERT_FALSE(music.wasMenu);
    // The request raises the switch event even when this section is already the current one, and
    // the event is what brings the music back.
    hub.SwitchToSection(Section::LEVEL_SELECTION);
    EXPECT_TRUE(music.wasMenu);
    // Reset once more; otherwise the check after the garage opens would pass on the value left by
    // the section switch.
    music.ToggleMenuAndGameMusic(false, true);
    game.ToggleGarage(true);
    EXPECT_TRUE(music.wasMenu) << "the garage's opening is a hub event too";
}

TEST_F(MainMenuHub, TheMenuSwitchesTheGameLightsOffButItsOwnAndTheLevelOn) {
    ASSERT_FALSE(game.GetGameLights().empty());
    engine::GameObject* sun = game.GetGameLights()[0].Get();
    engine::GameObject* lamp = engine::GameObject::Create("MenuLamp");
    // The tag is what sets this lamp apart: it is in the same list as the sun, yet the menu must
    // leave it on.
    lamp->SetTag("MenuLight");
    auto* lampLight = lamp->AddComponent<engine::Light>();
    game.gameLights.emplace_back(lamp);
    game.OpenMenu();
    EXPECT_FALSE(sun->GetComponent<engine::Light>()->Enabled()) << "the menu turns the level's sun off";
    EXPECT_TRUE(lampLight->Enabled()) << "a menu light stays";
    // The flag tells about the level's lights only, so it is false although the menu's own lamp is
    // still on.
    EXPECT_FALSE(menu.sceneLightsOn);
    menu.ToggleLights(true);  // as a level starts
    EXPECT_TRUE(sun->GetComponent<engine::Light>()->Enabled());
    // The toggler's shared variable must agree with the lights, since it is a separate record of
    // the same state.
    EXPECT_TRUE(menu.sceneLightsToggler->lightsEnabledBoolVariable->RuntimeValue);
}

}  // namespace
