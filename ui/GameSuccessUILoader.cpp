/*
 * Copies the results screen's template under the in-game screen and stores it in gameSuccessUI; a
 * value already there makes EnsureScreen return null without a second copy.
 */
#include "ui/GameSuccessUILoader.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "ui/GameSuccessUI.h"
#include "ui/GameUI.h"

void GameSuccessUILoader::Describe(engine::Fields<GameSuccessUILoader>& f) {
    f("screenTemplate", &GameSuccessUILoader::screenTemplate);
}

GameSuccessUI* GameSuccessUILoader::EnsureScreen() {
    GameUI* ui = GameUI::Instance;
    const engine::Template* t = screenTemplate.Get();
    if (!ui || ui->gameSuccessUI || !t || !t->Root()) return nullptr;
    engine::GameObject* panel = ui->GoalReachedUI.Get();
    // Without a results panel the copy hangs directly under the in-game screen, so it still has a
    // parent.
    engine::GameObject* copy = engine::World::Current().Instantiate(*t, panel ? &panel->transform() : &ui->transform());
    // Below the panel's own buttons (the double-reward offer stays on top).
    copy->transform().SetAsFirstSibling();
    ui->gameSuccessUI = copy->GetComponent<GameSuccessUI>();
    return ui->gameSuccessUI.Get();
}
