#pragma once

#include "engine/math/Color.h"

namespace engine {

template <class T>
class Fields;

/// Tints each particle over its life: its start colour times a colour that
/// runs from `start` through `middle` (at half its life) to `end`. The usual
/// use fades the alpha to nothing, so a particle never vanishes at once.
struct ParticleColorOverLifetimeModule {
    static void Describe(Fields<ParticleColorOverLifetimeModule>& f);

    bool enabled = false;
    Color start = Color::white();
    Color middle = Color::white();
    Color end = Color(1, 1, 1, 0);

    /// The tint at a share of the life (0 born, 1 dead); white while disabled.
    Color Evaluate(float age01) const;
};

}  // namespace engine
