/*
 * Keeps a list of opened screens, newest at the back, reachable through one shared instance.
 */
#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

/// The screens the back key closes, last opened first.
class BackStack : public engine::Behaviour {
public:
    // Null until a BackStack wakes, so test it before use.
    static BackStack* Instance;

    void AddToBackStack(engine::GameObject* screen) { stack_.emplace_back(screen); }
    // Only forgets the screens; it closes none of them.
    void Clear() { stack_.clear(); }
    std::size_t Count() const { return stack_.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::GameObject>> stack_;
};
