#pragma once

#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "level/RampMaterialSO.h"
#include "level/RampParameters.h"

/// One single-leg stand's settings.
struct RampSingleSupportBeamParameters {
    static void Describe(engine::Fields<RampSingleSupportBeamParameters>& f) {
        f("Length", &RampSingleSupportBeamParameters::Length);
        f("Angle", &RampSingleSupportBeamParameters::Angle);
        f("CreateSupportAbove", &RampSingleSupportBeamParameters::CreateSupportAbove);
    }
    float Length = 20;
    /// Lean of the leg about the x axis, degrees.
    float Angle = 0;
    /// Hang the cross beam above the deck instead of below it.
    bool CreateSupportAbove = false;
};

/// The support stands under a ramp.
struct RampSupportBeams {
    static void Describe(engine::Fields<RampSupportBeams>& f) {
        f("CreatSupportBeams", &RampSupportBeams::CreatSupportBeams);
        f("NumberOfOfStands", &RampSupportBeams::NumberOfOfStands);
        f("VerticalBeamLenght", &RampSupportBeams::VerticalBeamLenght);
        f("VerticalBeamAngle", &RampSupportBeams::VerticalBeamAngle);
        f("BeamWidth", &RampSupportBeams::BeamWidth);
        f("DistanceBetweenHorizontalBeams", &RampSupportBeams::DistanceBetweenHorizontalBeams);
        f("HorizontalBeamAngle", &RampSupportBeams::HorizontalBeamAngle);
        f("OverrideStandPositions", &RampSupportBeams::OverrideStandPositions);
        f("OverridedPosition", &RampSupportBeams::OverridedPosition);
        f("OverridedPositionArray", &RampSupportBeams::OverridedPositionArray);
        f("Material", &RampSupportBeams::Material);
        f("OverridedMaterial", &RampSupportBeams::OverridedMaterial);
        f("UseSingleSupportBeams", &RampSupportBeams::UseSingleSupportBeams);
        f("SingleSupportBeamParameters", &RampSupportBeams::SingleSupportBeamParameters);
    }
    bool CreatSupportBeams = true;
    int NumberOfOfStands = 1;
    /// Leg length, and the depth down to which braces are made.
    float VerticalBeamLenght = 20;
    float VerticalBeamAngle = 20;
    float BeamWidth = 0.1f;
    float DistanceBetweenHorizontalBeams = 5;
    float HorizontalBeamAngle = 15;
    bool OverrideStandPositions = false;
    /// Position (0..1) of a single stand, used when above 0.
    float OverridedPosition = 0;
    std::vector<float> OverridedPositionArray;
    RampMaterialType Material = RampMaterialType::OverrideMaterial;
    engine::AssetRef<RampMaterialSO> OverridedMaterial;
    bool UseSingleSupportBeams = false;
    std::vector<RampSingleSupportBeamParameters> SingleSupportBeamParameters;
};
