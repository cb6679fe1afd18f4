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

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int drawPlace_ = -1;  ///< in the world's render registry
};

}  // namespace engine
