#pragma once

#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "level/RampExtraParameters.h"
#include "level/RampMaterialSO.h"
#include "level/RampParameters.h"

/// What every ramp shares: profile curves, surfaces, arrow and coin templates
/// and the deck's friction. Sits on the ramp data template.
class RampData : public engine::Behaviour {
public:
    static void Describe(engine::Fields<RampData>& f) {
        f("Curves", &RampData::Curves);
        f("Materials", &RampData::Materials);
        f("ArrowTemplates", &RampData::ArrowTemplates);
        f("CoinTemplate", &RampData::CoinTemplate);
        f("PhysicMaterial", &RampData::PhysicMaterial);
    }

    std::vector<engine::AnimationCurve> Curves;
    std::vector<engine::AssetRef<RampMaterialSO>> Materials;
    std::vector<engine::AssetRef<engine::Template>> ArrowTemplates;
    engine::AssetRef<engine::Template> CoinTemplate;
    engine::AssetRef<engine::PhysicMaterial> PhysicMaterial;

    /// None (null) when the index lies outside the list.
    const engine::AnimationCurve* GetCurve(RampCurve curve) const;
    std::shared_ptr<engine::Material> GetMaterial(RampMaterialType material) const;
    engine::Template* GetArrowTemplate(RampArrowType index) const;
    engine::Template* GetCoinTemplate() const { return CoinTemplate.Get(); }
    const engine::AssetRef<engine::PhysicMaterial>& GetPhysicsMaterial() const { return PhysicMaterial; }
};
