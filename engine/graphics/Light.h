#pragma once

#include "engine/graphics/LightType.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// A directional light shines along its object's forward axis; a point
/// light from its object's position, fading to nothing at its range.
/// Disabled lights and lights on inactive objects do not shine.
class Light : public Behaviour {
public:
    static void Describe(Fields<Light>& f);

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    /// Point lights only: the distance at which the light has faded out.
    float range = 10.0f;
    /// Layers lit, one bit per layer.
    int cullingMask = -1;
    /// Directional lights only, and only at a quality level with shadows: what
    /// shadow casters keep this light from (0 none, 1 hard, 2 soft edges).
    int shadows = 0;
    /// How much of the light a shadow takes away, 0 to 1.
    float shadowStrength = 0.65f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int drawPlace_ = -1;  ///< in the world's render registry
};

}  // namespace engine
