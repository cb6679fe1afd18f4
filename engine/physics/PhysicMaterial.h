#pragma once

#include "engine/physics/PhysicMaterialCombine.h"
#include "engine/scene/SettingsAsset.h"

namespace engine {

template <class T>
class Fields;

/// Friction and bounce of a collider's surface; shared by reference.
class PhysicMaterial : public SettingsAsset {
public:
    static void Describe(Fields<PhysicMaterial>& f);

    /// Combines two values by the mode that wins (see PhysicMaterialCombine).
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace engine
