/*
 * Compares the target's own active flag with the menu state each frame and switches it only on a
 * difference; an empty target is skipped.
 */
#include "core/ShowOnMainMenu.h"

#include "core/GameManager.h"
#include "core/IMenus.h"
#include "engine/scene/GameObject.h"

bool ShowOnMainMenu::MainMenuShows() {
    const GameManager* manager = GameManager::Instance;
    return IMenus::Instance && manager && manager->IsMainMenuOpen && !manager->IsGarageOpen;
}

void ShowOnMainMenu::Update() {
    engine::GameObject* object = target.Get();
    if (!object) return;
    const bool show = MainMenuShows();
    if (object->ActiveSelf() != show) object->SetActive(show);
}
