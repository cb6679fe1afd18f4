// The developer's effect viewer: reached from the debug panel by clicks, one
// effect template shown at a time, Z and X stepping round the list, Back
// returning to the menu.
#include <gtest/gtest.h>
#include <string>

#include "core/GameManager.h"
#include "core/SceneController.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "level_objects/Particles.h"
#include "tests/support/StartedGame.h"

namespace {

using engine::Input;
using engine::KeyCode;

/// The copy's name without the "(Clone)" a copy is given.
std::string ShownName(const Particles& viewer) {
    const std::string name = viewer.Shown() ? viewer.Shown()->Name() : std::string();
    return name.substr(0, name.find("(Clone)"));
}

// Down in one frame, up in the next, each frame begun as the runner begins it.
void Release(test_support::StartedGame& game, KeyCode key) {
    for (const bool down : {true, false}) {
        Input::BeginFrame();
        Input::SetKey(key, down);
        game.Frames(1);
    }
    Input::BeginFrame();
}

TEST(ParticleViewer, TheDebugPanelOpensItAndZAndXStepRoundTheEffects) {
    test_support::StartedGame game(false, true);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(engine::UiAutomation::Click("DebugHiddenButton"));
        game.Frames(5);
    }
    ASSERT_TRUE(engine::UiAutomation::Click("BtnDebugParticles"));
    game.Frames(60);
    Particles* viewer = game.world->FindObjectOfType<Particles>();
    ASSERT_NE(viewer, nullptr) << "the viewer scene is in";
    EXPECT_FALSE(GameManager::Instance->IsGameOn()) << "no level's screen over the viewer";
    EXPECT_FALSE(engine::UiAutomation::IsClickable("Side_Endless")) << "the menu is away";
    EXPECT_FALSE(SceneController::Instance->IsLoadingScreenActive());
    ASSERT_TRUE(engine::UiAutomation::IsClickable("BtnParticleViewerBack"));

    const int count = static_cast<int>(viewer->m_TemplateList.size());
    ASSERT_GT(count, 2);
    const engine::Text* label = viewer->m_ParticleName.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(viewer->m_CurrentParticleIndex, 0);
    EXPECT_EQ(label->text, viewer->m_TemplateList[0]->Root()->Name());
    EXPECT_EQ(ShownName(*viewer), label->text) << "a copy of the template stands in the world";

    // Z on the first shows the last; X on the last shows the first again.
    const engine::Ref<engine::GameObject> first = viewer->Shown();
    Release(game, KeyCode::Z);
    EXPECT_EQ(first.Get(), nullptr) << "the previous copy is gone";
    EXPECT_EQ(viewer->m_CurrentParticleIndex, count - 1);
    EXPECT_EQ(label->text, viewer->m_TemplateList[count - 1]->Root()->Name());
    Release(game, KeyCode::X);
    EXPECT_EQ(viewer->m_CurrentParticleIndex, 0);
    Release(game, KeyCode::X);
    EXPECT_EQ(viewer->m_CurrentParticleIndex, 1);
    EXPECT_EQ(ShownName(*viewer), viewer->m_TemplateList[1]->Root()->Name());

    ASSERT_TRUE(engine::UiAutomation::Click("BtnParticleViewerBack"));
    game.Frames(30);
    EXPECT_EQ(game.world->FindObjectOfType<Particles>(), nullptr) << "the viewer scene is gone";
    EXPECT_TRUE(engine::UiAutomation::IsClickable("Side_Endless")) << "back on the menu";
}

}  // namespace
