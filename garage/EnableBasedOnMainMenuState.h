#pragma once

#include "core/MainMenuSection.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// Shows another object in one main-menu section only, while its own object is active.
class EnableBasedOnMainMenuState : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EnableBasedOnMainMenuState>& f);

    MainMenuSection enabledIfThisState = MainMenuSection::LEVEL_SELECTION;
    engine::Ref<engine::GameObject> enabledParent;

    void OnMainMenuSwitch();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription switched_;
};
