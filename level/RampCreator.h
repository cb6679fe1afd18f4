#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/LODGroup.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "level/RampExtraParameters.h"
#include "level/RampParameters.h"
#include "level/RampSupportBeams.h"
#include "level/RampTavri.h"

class Coin;
class RampCoins;
class RampData;
class LevelPath;

/// Builds a ramp from a few values when its level loads: samples a centre
/// line (a profile curve scaled to a length and a height, a circular arc, or
/// a curve laid along the level path), cuts it into cross-sections and makes
/// the deck ("Ramp") with its box colliders, the underside ("RampBottom"),
/// the kerbs ("Borders") and the support stands ("SupportStands"), placing
/// arrows and coins on the way. The ramps of a level build one per frame,
/// the one nearest the level start first.
class RampCreator : public engine::Behaviour {
public:
    using Tavri = RampTavri;
    using RampParameters = ::RampParameters;
    using Circle = RampCircle;
    using BorderParameters = RampBorderParameters;
    using LOD_Parameters = RampLODParameters;
    using SupportBeams = RampSupportBeams;
    using SingleSupportBeamParameters = RampSingleSupportBeamParameters;
    using ExtraParameters = RampExtraParameters;
    using ArrowParameters = RampArrowParameters;
    using CoinParameters = RampCoinParameters;

    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"RampParams.Width", 0, 200},
        {"RampParams.Height", -1000, 1000},
        {"RampParams.Length", 0, 2000},
        {"RampParams.Thickness", 0, 50},
        {"RampParams.TriangleDensityPerMeter", 0.01, 20},
        {"RampParams.CircleData.Radius", 0, 1000},
        {"RampParams.CircleData.InscribedAngle", -1080, 1080},
        {"BorderParams.Width", 0, 50},
        {"BorderParams.StepHeight", -50, 50},
        {"SupportBeamParams.NumberOfOfStands", 0, 1000},
        {"SupportBeamParams.VerticalBeamLenght", 0, 1e4},
        {"SupportBeamParams.DistanceBetweenHorizontalBeams", 0.05, 1e4},
        {"Extras.Arrows.NumberOfArrows", 0, 1000},
        {"Extras.Arrows.DistanceBetweenArrows", 0, 1e4},
        {"Extras.Coins.NumberOfCoins", 0, 1000},
        {"Extras.Coins.DistanceBetweenCoins", 0, 1e4},
    };

    static void Describe(engine::Fields<RampCreator>& f);

    bool IsRampCreated = false;
    /// The centre line follows the level path instead of the object's forward axis (curve profiles only).
    bool ShouldFollowLevelPath = false;
    engine::AssetRef<engine::Template> RampDataTemplate;
    RampParameters RampParams;
    BorderParameters BorderParams;
    SupportBeams SupportBeamParams;
    ExtraParameters Extras;
    LOD_Parameters LODParameters;

    /// The shared ramp data on RampDataTemplate, or null.
    RampData* GetRampData() const;

    /// Takes the profile curve and its ranges (and the path in path mode).
    /// Returns false, with the error logged, when the ramp cannot be built.
    bool InitializeCurveValues();
    /// The profile's height at x01 (0..1) as a fraction of its range.
    float GetValue01(float x01) const;
    /// The centre line in world coordinates, x01 from 0 (start) to 1 (end).
    engine::Vector3 GetPoint(float x01) const;
    /// Path mode: the point x01 of the way along the followed path.
    engine::Vector3 GetPathPosition(float x01) const;

    std::shared_ptr<engine::Material> GetRampMaterial() const;
    std::shared_ptr<engine::Material> GetBorderMaterial() const;
    std::shared_ptr<engine::Material> GetSupportBeamMaterial() const;

    /// The centre-line samples the build takes.
    int SampleCount() const;
    /// Builds everything now; false, with the error logged, when the build stopped.
    bool CreateRamp();

    void SaveMeshToBeDestroyedOnOnDestroy(std::shared_ptr<engine::Mesh> mesh);
    const std::vector<std::shared_ptr<engine::Mesh>>& CreatedMeshes() const { return _createdMeshes; }

    // Stands, arrows and coins, asked at every sample of the build.
    void InitializeExtras();
    bool ShouldCreateSupportBeam(float x01, int beamsSpawned) const;
    void SpawnSupportBeamStand(const engine::Vector3& position, const engine::Vector3& forward,
                               const engine::Vector3& levelForward, int singleIndex);
    void SpawnCube(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector3& upDirection,
                   float xScale, float yScale, bool drawEnds, float uvScale, bool cullThisUsingLOD);
    bool ShouldCreateArrow(float x01, const engine::Vector3& point) const;
    void CreateArrow(float x01, const engine::Vector3& prevPoint, const engine::Vector3& prevDrawnPoint);
    bool ShouldCreateCoin(float x01, const engine::Vector3& point) const;
    void CreateCoin(float x01, const engine::Vector3& prevPoint, const engine::Vector3& prevDrawnPoint);
    /// The tallest renderer height in a template, 0 without renderers.
    static float CalculateSceneObjectSize(const engine::Template* original);
    void MoveCoins();

    /// The stand builder of the last build.
    const Tavri& StandBuilder() const { return _cubeTavri; }
    const std::vector<engine::Ref<Coin>>& PlacedCoins() const { return *_coins; }
    int NumberOfArrowsSpawned() const { return _numberOfArrowsSpawned; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine LateCreateRamp();
    /// Position among the level's ramps by distance from the player's start
    /// spot (the origin without one); 0 for the nearest.
    int CreationOrderNumber();
    void Build();
    /// The level object above the ramp: its level metadata, else its topmost
    /// ancestor; null for a ramp at the root of its scene.
    engine::Transform* LevelRoot() const;
    /// The ramps of the ramp's level (or of its scene), inactive ones included.
    void LevelRamps(std::vector<RampCreator*>& out) const;
    static LevelPath* FindLevelPath();
    /// The deck's upward normal and driving direction at a sample.
    void Frame(const engine::Vector3& p, const engine::Vector3& prevPoint, const engine::Vector3& prevDrawnPoint,
               engine::Vector3& side, engine::Vector3& n, engine::Vector3& dir) const;
    /// Cross direction and the face offset at an end of the deck.
    void EndFrame(const engine::Vector3& dir, engine::Vector3& side, engine::Vector3& off) const;

    engine::Ref<engine::LODGroup> _LODGroup;
    std::vector<engine::Ref<engine::MeshRenderer>> culledLodRenderers;
    engine::Quaternion rotationBeforeCreatingRamp = engine::Quaternion::identity();
    std::vector<engine::Vector3> _path;
    std::vector<float> _cumulativePathDistance;
    std::vector<std::shared_ptr<engine::Mesh>> _createdMeshes;

    engine::Ref<RampCoins> _rampCoins;
    int _numberOfCoinsSpawned = 0;
    int _numberOfArrowsSpawned = 0;
    engine::Vector3 _lastCoinPosition{9999, 9999, 9999};
    std::shared_ptr<std::vector<engine::Ref<Coin>>> _coins = std::make_shared<std::vector<engine::Ref<Coin>>>();
    engine::Vector3 _lastArrowPosition{9999, 9999, 9999};
    engine::Ref<engine::GameObject> _arrowParent;

    engine::AnimationCurve _curve;
    float _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
    Tavri _cubeTavri;
};
