#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "level/RampMaterialSO.h"

/// Profile kinds of a ramp's centre line.
enum class RampType { Curve = 0, Circle = 1, ListItem = 2 };
/// The shared profile curves (index into RampData::Curves).
enum class RampCurve { EsimerkkiCurve = 0 };
/// The shared deck materials (index into RampData::Materials).
enum class RampMaterialType {
    OverrideMaterial = 0,
    Plank = 1,
    Steel = 2,
    WoodRailing = 3,
    RustedSteel1 = 4,
    RustedSteel2 = 5,
    RustedSteel3 = 6,
    AncientRock = 7,
    NightCity = 8,
    RustedSteel4 = 9,
    RedWhite = 10,
    GrateRustedSteel = 11,
    DiamondSteelStripe = 12,
    DiamondSteelYellow = 13,
};

/// The arc of a circle ramp (quarter-pipes, loops).
struct RampCircle {
    static void Describe(engine::Fields<RampCircle>& f) {
        f("Radius", &RampCircle::Radius);
        f("StartAngle", &RampCircle::StartAngle);
        f("InscribedAngle", &RampCircle::InscribedAngle);
    }
    float Radius = 10;
    float StartAngle = 0;
    /// Degrees swept over the ramp.
    float InscribedAngle = 150;
};

/// Size, profile and material of a ramp's deck.
struct RampParameters {
    static void Describe(engine::Fields<RampParameters>& f) {
        f("Width", &RampParameters::Width);
        f("Height", &RampParameters::Height);
        f("Length", &RampParameters::Length);
        f("Thickness", &RampParameters::Thickness);
        f("TriangleDensityPerMeter", &RampParameters::TriangleDensityPerMeter);
        f("RampType", &RampParameters::Type);
        f("RampCurve", &RampParameters::Curve);
        f("CircleData", &RampParameters::CircleData);
        f("CustomCurve", &RampParameters::CustomCurve);
        f("Material", &RampParameters::Material);
        f("OverridedMaterial", &RampParameters::OverridedMaterial);
    }
    float Width = 3;
    float Height = 5;
    float Length = 100;
    float Thickness = 0.4f;
    /// A new cross-section once 1 / density metres were travelled since the last.
    float TriangleDensityPerMeter = 0.5f;
    RampType Type = RampType::Curve;
    RampCurve Curve = RampCurve::EsimerkkiCurve;
    RampCircle CircleData;
    engine::AnimationCurve CustomCurve;
    RampMaterialType Material = RampMaterialType::OverrideMaterial;
    engine::AssetRef<RampMaterialSO> OverridedMaterial;
};

/// Size and material of the kerbs along both deck edges.
struct RampBorderParameters {
    static void Describe(engine::Fields<RampBorderParameters>& f) {
        f("Width", &RampBorderParameters::Width);
        f("StepHeight", &RampBorderParameters::StepHeight);
        f("Material", &RampBorderParameters::Material);
        f("OverridedMaterial", &RampBorderParameters::OverridedMaterial);
    }
    float Width = 0.5f;
    /// Height of the kerb above the deck surface.
    float StepHeight = 0.1f;
    RampMaterialType Material = RampMaterialType::OverrideMaterial;
    engine::AssetRef<RampMaterialSO> OverridedMaterial;
};

/// When the kerbs stop drawing.
struct RampLODParameters {
    static void Describe(engine::Fields<RampLODParameters>& f) {
        f("overwriteDefaultCulledPercentage", &RampLODParameters::overwriteDefaultCulledPercentage);
        f("overWrittenCulledPercentage", &RampLODParameters::overWrittenCulledPercentage);
    }
    static constexpr float culledPercentageDefaultValue = 0.2f;
    bool overwriteDefaultCulledPercentage = false;
    float overWrittenCulledPercentage = 0.2f;
    bool useLOD() const { return true; }
    /// Screen-height fraction below which the kerbs are culled.
    float culledPercentage() const {
        return overwriteDefaultCulledPercentage ? overWrittenCulledPercentage : culledPercentageDefaultValue;
    }
};
