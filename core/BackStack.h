#pragma once

#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// The panels the back key closes, last opened first. Panels closed or
/// destroyed by other means stay on the stack and are skipped when reached.
class BackStack : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BackStack>& f);
    static BackStack* Instance;

    /// Raised after a back step has closed a panel.
    engine::Event<> OnBackButtonPressed;

    void AddToBackStack(engine::GameObject* screen) { backStack.emplace_back(screen); }
    void Clear() { backStack.clear(); }
    std::size_t Count() const { return backStack.size(); }
    /// Closes the top panel that is still open; true when one was closed.
    bool GoBackOneStepIfStacksExist();
    /// The back buttons of the menus: nothing while a level is played.
    void OnBackButton();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::GameObject>> backStack;
};
