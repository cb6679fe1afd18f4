#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
template <class T>
class Fields;
}  // namespace engine

/// Hides its objects when enabled and shows them again SecondsToAppear later.
class AppearAfterSecondsFromEnable : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AppearAfterSecondsFromEnable>& f);

    float SecondsToAppear = 0;
    std::vector<engine::Ref<engine::GameObject>> objectsToShow;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float countdown_ = 0;
};
