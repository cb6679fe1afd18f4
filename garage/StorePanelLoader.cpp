/*
 * Builds a panel from a template, hides it and registers it with the game manager. Registration is
 * tried in both Awake and Start, so a manager that appears between the two still gets the panel.
 */
#include "garage/StorePanelLoader.h"

#include "core/GameManager.h"
#include "core/MyLog.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void StorePanelLoader::Describe(engine::Fields<StorePanelLoader>& f) {
    f("panelTemplate", &StorePanelLoader::panelTemplate);
}

void StorePanelLoader::Awake() {
    const engine::Template* t = panelTemplate.Get();
    if (!t || !t->Root()) {
        MyLog::Error("The store panel cannot be made: no template");
        return;
    }
    engine::GameObject* panel = engine::World::Current().Instantiate(*t, &transform());
    if (!panel) return;
    panel->SetActive(false);
    panel_ = panel;
    HandOver();
}

void StorePanelLoader::Start() { HandOver(); }

void StorePanelLoader::HandOver() {
    GameManager* game = GameManager::Instance;
    // The comparison skips a second assignment when Awake already succeeded; a different Store is
    // replaced.
    if (game && panel_ && !(game->Store == panel_.Get())) game->Store = panel_.Get();
}
