#include "ui/GameUILoader.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "ui/GameUI.h"

void GameUILoader::Describe(engine::Fields<GameUILoader>& f) { f("screenTemplate", &GameUILoader::screenTemplate); }

engine::GameObject* GameUILoader::EnsureScreen() {
    const engine::Template* t = screenTemplate.Get();
    if (GameUI::Instance || !t || !t->Root()) return nullptr;
    // Made under this object so that it joins this scene, then lifted to the
    // scene's root: a root canvas scales to the screen only without a parent.
    engine::GameObject* screen = engine::World::Current().Instantiate(*t, &transform());
    if (screen) screen->transform().SetParent(nullptr, false);
    return screen;
}
