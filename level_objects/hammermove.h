#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"

namespace engine {
template <class T>
class Fields;
}  // namespace engine

/// A swinging hammer: its z angle follows maxAngle × sin(time), one swing in 2π seconds.
class hammermove : public engine::Behaviour {
public:
    static constexpr engine::FieldLimit Limits[] = {{"maxAngle", -360, 360}};
    static void Describe(engine::Fields<hammermove>& f);

    float maxAngle = 85;
    float runningTime = 0;
    float angle = 0;

protected:
    void Update() override;
};
