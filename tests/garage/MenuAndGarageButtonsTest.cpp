// The menu's start button, the garage's Play and Back buttons, pressed the
// way a player presses them, in the base scene.
#include <gtest/gtest.h>
#include <memory>

#include "app/GameClasses.h"
#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/SceneController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/io/TempDataFolder.h"
#include "engine/scene/World.h"
#include "engine/ui/UiAutomation.h"
#include "garage/GarageUI.h"
#include "garage/MainMenuUI.h"
#include "support/StartedGame.h"

namespace {

using engine::UiAutomation;

class MenuAndGarageButtonsTest : public ::testing::Test, protected test_support::StartedGame {
protected:
    MenuAndGarageButtonsTest() { gm = GameManager::Instance; }
    // Which of the three buttons a player could press now.
    void ExpectClickable(bool start, bool play, bool back) {
        EXPECT_EQ(UiAutomation::IsClickable("BtnStart"), start);
        EXPECT_EQ(UiAutomation::IsClickable("BtnPlay"), play);
        EXPECT_EQ(UiAutomation::IsClickable("BtnBack"), back);
    }
    void OpenGarageFromTheMenu() {
        ASSERT_TRUE(UiAutomation::Click("BtnStart"));
        Frames(1);
        ASSERT_TRUE(gm->IsGarageOpen);
    }

    GameManager* gm = nullptr;
};

TEST_F(MenuAndGarageButtonsTest, StartOpensTheGarageForTheLevelSavedWhenTheMenuOpened) {
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->IsMainMenuOpen);
    ExpectClickable(true, false, false);
    // The game manager picks and saves the next level, then opens the menu.
    OptionsHelper::SetCurrentGlobalOrderNumber(3);
    gm->OpenMenu();
    EXPECT_EQ(MainMenuUI::Instance->selectedGlobalOrderNumber, 3);

    ASSERT_TRUE(UiAutomation::Click("BtnStart"));
    EXPECT_FALSE(gm->IsGarageOpen) << "the garage opens one frame later";
    Frames(1);
    EXPECT_TRUE(gm->IsGarageOpen);
    EXPECT_EQ(gm->SelectedGlobalOrderNumber, 3);
    ExpectClickable(false, true, true);
}

TEST_F(MenuAndGarageButtonsTest, BackFromTheGarageReturnsToTheMenu) {
    OpenGarageFromTheMenu();
    ASSERT_TRUE(UiAutomation::Click("BtnBack"));
    EXPECT_FALSE(gm->IsGarageOpen);
    EXPECT_TRUE(gm->IsMainMenuOpen);
    EXPECT_TRUE(MainMenuUI::Instance->gameObject().ActiveSelf());
    EXPECT_FALSE(gm->Garage->ActiveSelf());
    ExpectClickable(true, false, false);
    // A finger on the start button (bottom centre, 140 to 240 px up) starts again.
    EXPECT_TRUE(UiAutomation::Tap({640, 190}));
    Frames(1);
    EXPECT_TRUE(gm->IsGarageOpen);
}

TEST_F(MenuAndGarageButtonsTest, PlayWithTheSavedCarLoadsTheSelectedLevelAtTheEndOfTheFrame) {
    ASSERT_TRUE(CarDataManager::Instance->GetIsCarOpen(CarDataManager::CurrentCar()));
    OptionsHelper::SetCurrentGlobalOrderNumber(1);
    gm->OpenMenu();
    OpenGarageFromTheMenu();
    MainMenuUI::Instance->ToggleSceneLights(false);

    ASSERT_TRUE(UiAutomation::Click("BtnPlay"));
    EXPECT_TRUE(gm->IsGarageOpen) << "nothing changes before the frame ends";
    EXPECT_TRUE(MainMenuUI::Instance->sceneLightsOn);
    Frames(1);
    EXPECT_TRUE(gm->IsGameOn());
    EXPECT_FALSE(MainMenuUI::Instance->gameObject().ActiveSelf());
    EXPECT_FALSE(gm->Garage->ActiveSelf());
    ExpectClickable(false, false, false);
    Frames(30);
    EXPECT_EQ(SceneController::Instance->currentlyLoadedSceneName, "1");
}

TEST_F(MenuAndGarageButtonsTest, PlayWithACarNotOwnedStaysInTheGarage) {
    ASSERT_FALSE(CarDataManager::Instance->GetIsCarOpen(Car::Bugatti));
    OpenGarageFromTheMenu();
    // Browsed to (the list wraps from the first car to the last), never saved.
    GarageUI::Instance->OnPreviousCarClicked();
    ASSERT_EQ(GarageUI::Instance->CarType(), Car::Bugatti);

    ASSERT_TRUE(UiAutomation::Click("BtnPlay"));
    Frames(5);
    EXPECT_TRUE(gm->IsGarageOpen);
    EXPECT_FALSE(gm->IsGameOn());
    EXPECT_EQ(SceneController::Instance->currentlyLoadedSceneName, "") << "no level loaded";
    EXPECT_FALSE(CarDataManager::Instance->GetIsCarOpen(Car::Bugatti));
    // Short of gems: the press is a purchase attempt, which opens the store over the garage.
    EXPECT_TRUE(gm->Store->ActiveSelf());
}

}  // namespace
