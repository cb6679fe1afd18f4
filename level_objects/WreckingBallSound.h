#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

namespace engine {
class Collision;
}

/// The impact sound of a wrecking ball, at most once per 0.1 s.
class WreckingBallSound : public engine::Behaviour {
public:
    static void Describe(engine::Fields<WreckingBallSound>&) {}

    double lastSoundTime = 0;
    static constexpr double MinimumGap = 0.1;

    // Engine contact calls; public so that a contact can be handed on.
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
};
