#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineHandle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class Text;
}  // namespace engine

/// A floating info text of the effect pool: shown at a screen point, it
/// plays its leave animation after a while and then switches itself off.
class AnimatedInfoUIText : public engine::Behaviour {
public:
    static void Describe(engine::Fields<AnimatedInfoUIText>& f);

    float ShowTextTime = 2;

    bool isInitialized = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> infoText;

    /// A new text restarts the display time, also on a text still showing.
    void SetText(const std::string& text, const engine::Vector2& position, std::optional<float> overrideTime = {});
    void OnAnimationFinished();

private:
    engine::Routine AnimateLater(float seconds);
    engine::RoutineHandle pending_;
};
