#pragma once

#include "engine/graphics/Material.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

/// How the particle system on the same object looks: each particle is a
/// camera-facing square of its size, tinted by its colour and the material.
/// A system without one draws plain alpha-blended squares.
class ParticleSystemRenderer final : public Component {
public:
    static void Describe(Fields<ParticleSystemRenderer>& f);

    AssetRef<Material> sharedMaterial;
    bool enabled = true;
};

}  // namespace engine
