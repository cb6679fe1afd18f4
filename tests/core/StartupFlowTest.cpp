// The start-up flow over the game's real scenes: the login gate, the first
// start into level "0", the returning player's menu, and level loads.
#include <gtest/gtest.h>
#include <memory>

#include "core/GameManager.h"
#include "core/LoadingScreenTipsHandler.h"
#include "core/LoadingScreenUI.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabManager.h"
#include "core/SceneController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "garage/MainMenuUI.h"
#include "level/LevelController.h"
#include "services/NetChecker.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"

namespace {

using engine::test::TempDataFolder;

class StartupFlowTest : public ::testing::Test {
protected:
    StartupFlowTest() { NewSession(); }
    /// A new start of the game over the same data folder.
    void NewSession() {
        session.reset();
        session = std::make_unique<app::GameSession>(test_support::TestSession{});
        world = &session->World();
    }
    void Boot() { ASSERT_TRUE(world->Scenes().LoadScene("Startup")); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (engine::Scene s : world->LoadedScenes()) names.push_back(s.Name());
        return names;
    }
    bool LoadingScreenUp() { return SceneController::Instance->IsLoadingScreenActive(); }

    TempDataFolder data;
    std::unique_ptr<app::GameSession> session;
    engine::World* world = nullptr;
};

TEST_F(StartupFlowTest, NewPlayerGoesStraightIntoTheFirstLevel) {
    Boot();
    Frames(20);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base", "0"}));
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameManager::Instance->IsMainMenuOpen);
    EXPECT_FALSE(MainMenuUI::Instance->gameObject().ActiveSelf());
    EXPECT_TRUE(SceneController::Instance->StartedAsFirstStart());
    EXPECT_EQ(SceneController::Instance->currentlyLoadedSceneName, "0");
    // The level's car has registered: that closed the loading screen and prepared the level.
    ASSERT_TRUE(LevelController::Instance->PlayerCar);
    EXPECT_FALSE(LoadingScreenUp());
    EXPECT_EQ(LevelController::Instance->gameState, GameState::NotStarted);
    // A respawn during the level does nothing here.
    LevelController::Instance->gameState = GameState::Running;
    LevelController::Instance->OnPlayerCarSet.Invoke();
    EXPECT_EQ(LevelController::Instance->gameState, GameState::Running);
}

TEST_F(StartupFlowTest, BaseSceneWaitsForTheLoginWithTheBarFull) {
    Boot();
    Common::NetChecker::Instance->loginSuccess = false;
    Frames(120);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Startup"}));
    EXPECT_FLOAT_EQ(SceneController::Instance->LoadinStatus01, 1.0f);
    EXPECT_EQ(GameManager::Instance, nullptr);
    Common::NetChecker::Instance->loginSuccess = true;
    Frames(20);
    EXPECT_EQ(Loaded().front(), "Base");
}

TEST_F(StartupFlowTest, ReturningPlayerLandsInTheMenu) {
    Boot();
    LocalDataManager::Instance->SetIsFirstStart(false);
    Frames(20);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base"}));
    EXPECT_TRUE(GameManager::Instance->IsMainMenuOpen);
    EXPECT_TRUE(MainMenuUI::Instance->gameObject().ActiveSelf());
    EXPECT_FALSE(LoadingScreenUp());
    EXPECT_FALSE(SceneController::Instance->StartedAsFirstStart());
}

TEST_F(StartupFlowTest, SaveWithStarsOnTheFirstLevelLandsInTheMenu) {
    Boot();
    Frames(20);  // a first start: into level "0"
    ASSERT_EQ(SceneController::Instance->currentlyLoadedSceneName, "0");
    LevelController::Instance->StarResult = 2;
    LevelController::Instance->GameTime = 31.5f;
    PlayfabManager::Instance->SetLevelFinished(0);
    Frames(2);                                                // the profile save is written once, at the end of a frame
    ASSERT_TRUE(LocalDataManager::Instance->IsFirstStart());  // the menu was never opened

    // The next start, from the same data folder: stars on the first level mean a returning player.
    NewSession();
    Boot();
    Frames(20);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base"}));
    EXPECT_TRUE(GameManager::Instance->IsMainMenuOpen);
    EXPECT_FALSE(SceneController::Instance->StartedAsFirstStart());
    EXPECT_FALSE(LocalDataManager::Instance->IsFirstStart());  // opening the menu ended the first start
}

TEST_F(StartupFlowTest, LevelLoadsReplaceTheLevelSceneAndRecordItsName) {
    Boot();
    LocalDataManager::Instance->SetIsFirstStart(false);
    Frames(20);
    SceneController& flow = *SceneController::Instance;
    flow.UnloadCurrentLevel();  // nothing loaded: nothing happens
    EXPECT_TRUE(flow.currentlyLoadedSceneName.empty());

    GameManager::Instance->LoadLevel(0);
    Frames(10);
    EXPECT_TRUE(flow.IsReady);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base", "0"}));
    GameManager::Instance->RestartLevel();
    EXPECT_FALSE(flow.IsReady);
    Frames(10);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base", "0"}));  // the old instance went first
    EXPECT_EQ(flow.currentlyLoadedSceneName, "0");

    GameManager::Instance->OpenMenu();  // the menu unloads the level
    Frames(2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Base"}));
    EXPECT_TRUE(flow.currentlyLoadedSceneName.empty());
}

TEST_F(StartupFlowTest, EndlessModeLoadsItsSceneAndKeepsTheSelection) {
    Boot();
    LocalDataManager::Instance->SetIsFirstStart(false);
    Frames(20);
    GameManager& gm = *GameManager::Instance;
    gm.SelectedGlobalOrderNumber = 3;
    gm.SelectedScene = 3;
    gm.IsEndless = true;
    engine::LogCapture capture;  // there is no endless scene yet: the load fails with an error
    gm.LoadLevel(7);
    EXPECT_EQ(SceneController::Instance->currentlyLoadedSceneName, "EndlessLevel");
    EXPECT_EQ(gm.SelectedGlobalOrderNumber, 3);
    EXPECT_EQ(gm.SelectedScene, 3);
}

TEST_F(StartupFlowTest, LoadingScreenTitleAndTips) {
    Boot();
    Common::NetChecker::Instance->loginSuccess = false;  // keeps the loading screen up
    LoadingScreenUI& screen = *LoadingScreenUI::Instance;
    EXPECT_TRUE(screen.loadingTitleText.empty());
    Frames(17);  // the first title frame comes 0.3 s after the screen is shown
    EXPECT_TRUE(screen.loadingTitleText.empty());
    Frames(3);
    EXPECT_EQ(screen.loadingTitleText, "加载中");
    ASSERT_TRUE(screen.loadingScreenTipsHandler);
    screen.loadingScreenTipsHandler->ShowRandomTip();
    EXPECT_EQ(screen.loadingScreenTipsHandler->tipText.rfind("提示: ", 0), 0u);

    LoadingScreenTipsHandler* empty = engine::GameObject::Create("Tips")->AddComponent<LoadingScreenTipsHandler>();
    empty->ShowRandomTip();
    EXPECT_EQ(empty->tipText, "");
}

}  // namespace
