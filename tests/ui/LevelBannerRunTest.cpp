// The in-game screen over real campaign levels: the banner names the level
// being started, whichever was played before it, and the screen is drawn
// only inside a level.
#include <gtest/gtest.h>
#include <string>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/LevelDataManager.h"
#include "core/LoadingScreenUI.h"
#include "core/SceneController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "support/StartedGame.h"
#include "ui/GameUI.h"
#include "vehicles/CarController.h"

namespace {

using engine::GameObject;

// Loads real campaign levels through a started game and reads the result off the scene: labels are
// looked up by object name, the in-game screen by the state of its canvas. Start takes a level
// from selection to its waiting state, and the tests then compare the labels with the level table
// or leave for the menu and the garage. The loading screen is checked without Start, which would
// run on past it.
class LevelBannerRun : public ::testing::Test, protected test_support::StartedGame {
protected:
    void Start(int gon) {
        GameManager::Instance->SelectedGlobalOrderNumber = gon;
        GameManager::Instance->LoadLevel();
        LevelController* level = LevelController::Instance;
        // Steps until the player's car exists and the level waits in NotStarted. The cap of 240
        // frames turns a load that brings no car into a failure instead of a hang. The assertion
        // below leaves only this helper, so callers test HasFatalFailure before they go on.
        for (int i = 0; i < 240 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) Frames(1);
        ASSERT_TRUE(level->PlayerCar) << "level " << gon;
    }
    static std::string Shown(const char* name) {
        const GameObject* o = GameObject::Find(name);
        const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static bool ScreenDrawn() {
        // A missing GameUI counts as not drawn.
        const engine::Canvas* canvas = GameUI::Instance ? GameUI::Instance->GetComponent<engine::Canvas>() : nullptr;
        return canvas && canvas->Enabled();
    }
};

TEST_F(LevelBannerRun, NamesTheLevelBeingStartedInEveryOrder) {
    const LevelDataManager& table = *LevelDataManager::Instance;
    // Named and nameless levels, a racing level and a train race, forwards and back.
    for (const int gon : {2, 0, 5, 1, 9, 4, 2}) {
        SCOPED_TRACE(gon);
        Start(gon);
        if (HasFatalFailure()) return;
        const LevelData& row = *table.GetLevelData(gon);
        EXPECT_EQ(Shown("BannerTitle"), row.LevelCode);
        // A null name and an empty one both count as nameless, so neither may leave a bare pair of
        // quotes on the banner.
        const bool named = row.NameOrNull && !row.NameOrNull->empty();
        EXPECT_EQ(Shown("BannerMessage"), named ? "\"" + *row.NameOrNull + "\"" : "")
            << "a nameless level shows its code alone";
        // The banner has gone before the next level starts.
        Frames(60 * 3);
    }
}

TEST_F(LevelBannerRun, TheScreenIsDrawnOnlyInsideALevel) {
    ASSERT_NE(GameUI::Instance, nullptr);
    EXPECT_FALSE(ScreenDrawn()) << "the main menu at start";
    Start(0);
    if (HasFatalFailure()) return;
    Frames(1);
    EXPECT_TRUE(ScreenDrawn());
    GameUI::Instance->OnMenuClicked();
    Frames(2);
    EXPECT_FALSE(ScreenDrawn()) << "back in the menu";
    Start(2);
    if (HasFatalFailure()) return;
    GameUI::Instance->OnGarageButtonClicked();
    Frames(2);
    EXPECT_FALSE(ScreenDrawn()) << "in the garage";
}

TEST_F(LevelBannerRun, TheLoadingScreenShowsItsTitleTipAndBarWhileALevelLoads) {
    GameManager::Instance->SelectedGlobalOrderNumber = 2;
    GameManager::Instance->LoadLevel();
    const LoadingScreenUI* screen = LoadingScreenUI::Instance;
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(SceneController::Instance->IsLoadingScreenActive());
    const engine::Canvas* canvas = screen->GetComponent<engine::Canvas>();
    ASSERT_TRUE(canvas && canvas->Enabled()) << "drawn over the level and its screen";
    EXPECT_GT(canvas->sortingOrder, GameUI::Instance->GetComponent<engine::Canvas>()->sortingOrder);
    ASSERT_TRUE(screen->loadingTitleLabel && screen->tipLabel && screen->LoadingBarImage);
    // rfind from position 0 can match only at the front, so this tests the prefix and leaves the
    // rest of the title free.
    EXPECT_EQ(screen->loadingTitleLabel->text.rfind("加载中", 0), 0u);
    EXPECT_EQ(screen->tipLabel->text.rfind("提示: ", 0), 0u) << screen->tipLabel->text;
    // The bar is compared after a frame has run, so the image has had a chance to take over the
    // progress value.
    Frames(1);
    EXPECT_FLOAT_EQ(screen->LoadingBarImage->fillAmount, screen->LoadingBar);
    for (int i = 0; i < 240 && SceneController::Instance->IsLoadingScreenActive(); ++i) Frames(1);
    EXPECT_FALSE(SceneController::Instance->IsLoadingScreenActive()) << "gone once the car is in";
}

}  // namespace
