#pragma once

#include "engine/math/Vector2.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

/// Flying coin or gem icons: its children scatter around the start point,
/// fly one after another to the target and the dialog then removes itself.
class CoinsAnimDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CoinsAnimDialog>& f);
    static constexpr float kAreaRadius = 50;

    /// Both points in screen pixels.
    void AnimMoveTo(const engine::Vector2& fromScreenPos, const engine::Vector2& screenPos);

private:
    engine::Routine DestroyAfter(float seconds);
};

}  // namespace Common
