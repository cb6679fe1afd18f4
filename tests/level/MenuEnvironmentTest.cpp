/*
 * Checks how the main menu's backdrop follows the open section: which camera object is active, how
 * the fog fades, and when the camera blend time is restored. The fixture builds a small menu scene
 * by hand, with a hub whose section the tests set. A test changes that state first and then raises
 * the matching action, since the environment reads the state when it is told of a change. Frames
 * are then ticked at a fixed step, so fades can be checked at exact points.
 */
#include <gtest/gtest.h>
#include <memory>

#include "core/GameManager.h"
#include "core/MainMenuHub.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/MenuEnvironment.h"
#include "support/TestSession.h"

namespace {

using engine::Color;
using engine::GameObject;

class Hub final : public MainMenuHub {
public:
    MainMenuSection section = MainMenuSection::LEVEL_SELECTION;
    MainMenuSection CurrentSection() const override { return section; }
};

class MenuEnvironmentTest : public ::testing::Test {
protected:
    // The game manager, the open flag and the current hub are in place before the environment is
    // added, and its cameras and fogs before the first frame, in which it starts up.
    MenuEnvironmentTest() {
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->IsMainMenuOpen = true;
        MainMenuHub::Current = &hub;
        GameObject* root = GameObject::Create("MenuEnvironment");
        GameObject* eye = GameObject::Create("MenuCamera");
        eye->transform().SetParent(&root->transform());
        eye->AddComponent<engine::Camera>();
        director = eye->AddComponent<engine::CameraDirector>();
        // A value other than 0, so that both the cut to 0 and the later return can be seen.
        director->defaultBlendTime = 1.2f;
        levelSelection = Camera(root, "LevelSelectionCamera");
        events = Camera(root, "EventsCamera");
        store = Camera(root, "StoreCamera");
        menu = root->AddComponent<MenuEnvironment>();
        menu->LevelSelectionCamera = levelSelection;
        menu->EventsCamera = events;
        menu->StoreCamera = store;
        // Each fog has its own colour and distances, so the values on screen tell which one was
        // applied.
        menu->LevelSelectionFogSO.Set(Fog({0, 0, 0, 1}, 10, 100));
        menu->EventsFogSO.Set(Fog({1, 1, 1, 1}, 50, 300));
        menu->GarageFogSO.Set(Fog({0, 0, 1, 1}, 5, 50));
        menu->StoreFogSO.Set(Fog({1, 0, 0, 1}, 20, 200));
        Frames(1);
    }
    // The hub is a member of this fixture, so the static pointer to it must not outlive the test.
    ~MenuEnvironmentTest() override { MainMenuHub::Current = nullptr; }

    // Makes a bare object without a camera component; the tests look just at whether it is active.
    static GameObject* Camera(GameObject* root, const char* name) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetParent(&root->transform());
        return o;
    }
    static std::shared_ptr<FogParametersSO> Fog(Color color, float start, float end) {
        auto fog = std::make_shared<FogParametersSO>();
        fog->fogColor = color;
        fog->startDistance = start;
        fog->endDistance = end;
        // One second with linear easing makes the expected values simple: after 30 of 60 frames a
        // fade is halfway.
        fog->transitionTimeInSeconds = 1;
        fog->Easing = engine::Ease::Linear;
        return fog;
    }
    void Switch(MainMenuSection section) {
        hub.section = section;
        MainMenuHub::MainMenuSwitchAction.Invoke();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    // Declared first, so it is built before the world reference taken from it and destroyed after
    // the members below.
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    Hub hub;
    GameManager* game = nullptr;
    engine::CameraDirector* director = nullptr;
    GameObject* levelSelection = nullptr;
    GameObject* events = nullptr;
    GameObject* store = nullptr;
    MenuEnvironment* menu = nullptr;
};

TEST_F(MenuEnvironmentTest, SectionsSwitchCamerasAndFadeTheFog) {
    EXPECT_EQ(director->defaultBlendTime, 0) << "the first switch cuts";
    Switch(MainMenuSection::EVENTS);
    EXPECT_FALSE(levelSelection->ActiveSelf());
    EXPECT_TRUE(events->ActiveSelf());
    EXPECT_FALSE(store->ActiveSelf());
    Frames(30);
    const engine::RenderSettings& rs = engine::RenderSettings::Current();
    // Halfway from the level selection's black to the events' white, red is 0.5, and the end
    // distance is (100 + 300) / 2 = 200.
    EXPECT_NEAR(rs.fogColor.r, 0.5f, 1e-3f);
    EXPECT_NEAR(rs.fogEndDistance, 200, 0.1f);
    Frames(30);
    EXPECT_NEAR(rs.fogColor.r, 1, 1e-3f);
    // The tasks page has no camera of its own and keeps the fog.
    Switch(MainMenuSection::TASKS);
    EXPECT_FALSE(events->ActiveSelf());
    Frames(60);
    EXPECT_NEAR(rs.fogColor.r, 1, 1e-3f);
    // Outside the menu every camera is off.
    game->IsMainMenuOpen = false;
    Switch(MainMenuSection::STORE);
    EXPECT_FALSE(store->ActiveSelf());
    // The menu counts as open only after it raised its section: the cameras follow then.
    game->IsMainMenuOpen = true;
    // No new switch is raised here: the hub still reports the store from the switch made while the
    // menu was closed, and opening the menu applies it.
    game->OnMainMenuOpened.Invoke();
    EXPECT_TRUE(store->ActiveSelf());
}

// The hub still reports the level selection, so the open garage takes precedence over the section.
// From black to blue, blue rises to 1 and red stays 0, while the start distance goes from 10 to 5.
TEST_F(MenuEnvironmentTest, GarageHasItsOwnFog) {
    game->IsGarageOpen = true;
    MainMenuHub::GarageToggleAction.Invoke();
    Frames(60);
    const engine::RenderSettings& rs = engine::RenderSettings::Current();
    EXPECT_NEAR(rs.fogColor.b, 1, 1e-3f);
    EXPECT_NEAR(rs.fogColor.r, 0, 1e-3f);
    EXPECT_NEAR(rs.fogStartDistance, 5, 1e-3f);
}

TEST_F(MenuEnvironmentTest, BlendTimeComesBackThreeFramesAfterTheFirstSwitch) {
    Switch(MainMenuSection::STORE);
    Frames(2);
    EXPECT_EQ(director->defaultBlendTime, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(director->defaultBlendTime, 1.2f);
    EXPECT_EQ(menu->brain.Get(), nullptr) << "once";
    // Differs from the remembered 1.2, so a second restore after the next switch would show.
    director->defaultBlendTime = 0.7f;
    Switch(MainMenuSection::EVENTS);
    Frames(5);
    EXPECT_FLOAT_EQ(director->defaultBlendTime, 0.7f);
}

}  // namespace
