#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// The sequence that would reveal the path to a short-term goal on the map.
/// Nothing starts it, so it only hides itself and, when it goes, puts the
/// map back on the selected level.
class ShortTermGoalUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ShortTermGoalUI>& f);

    engine::Ref<engine::GameObject> visibleGroup;
    engine::Ref<engine::GameObject> cornerCharacter;
    int phase = 0;
    bool inProgress = false;
    float time = 0;

protected:
    void Awake() override;
    void OnDisable() override;
};
