#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

/// Keeps another object active exactly while the main menu shows (the menu
/// is there and open, the garage closed): for controls that belong on the
/// menu but live outside its scene.
class ShowOnMainMenu : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ShowOnMainMenu>& f) { f("target", &ShowOnMainMenu::target); }

    engine::Ref<engine::GameObject> target;

    static bool MainMenuShows();

protected:
    void Update() override;
};
