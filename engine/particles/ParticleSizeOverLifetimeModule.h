#pragma once

namespace engine {

template <class T>
class Fields;

/// Scales each particle over its life, from `start` times its start size at
/// birth to `end` times it at death, eased out so a puff swells fast and
/// then drifts.
struct ParticleSizeOverLifetimeModule {
    static void Describe(Fields<ParticleSizeOverLifetimeModule>& f);

    bool enabled = false;
    float start = 1.0f;
    float end = 1.0f;

    /// The factor at a share of the life (0 born, 1 dead); 1 while disabled.
    float Evaluate(float age01) const;
};

}  // namespace engine
