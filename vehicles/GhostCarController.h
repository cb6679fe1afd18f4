#pragma once

#include <vector>

#include "core/IGhostCar.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "vehicles/PositionSliderData.h"
#include "vehicles/TrackData.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Material;
class Template;
class Transform;
}  // namespace engine

/// Replays a recorded drive as a car without physics, drawn see-through: it
/// borrows the body and wheels of the recorded car model, smooths the
/// recorded positions onto a 0.01 s grid, and each frame puts the body at
/// the race clock's point of the drive, tilted by the recorded pitch, with
/// the wheels on the ground. An event ghost also names its opponent and
/// hands the position bar its progress.
class GhostCarController : public engine::Behaviour, public IGhostCar {
public:
    static void Describe(engine::Fields<GhostCarController>& f);

    /// Spacing of the resampled positions in seconds.
    static constexpr float GridStep = 0.01f;
    /// What a ghost of the player's own best run is labelled.
    static constexpr const char* BestRunLabel = "最佳成绩";

    /// The material every mesh of a ghost (not a replay) is drawn with.
    engine::AssetRef<engine::Material> GhostMaterial;
    /// Degrees of wheel spin per unit of distance moved.
    float Speed = 100;

    /// Prepares the ghost: its place, the resampled track, and the car
    /// model's body once its template is there (at once when loaded).
    void Initialize(TrackData data, bool isReplay, bool isEventGhost);

    /// A replay of the player's own run rather than a ghost.
    bool IsReplayCar() const { return isReplayCar; }
    bool GetIsReplayCar() const override { return isReplayCar; }
    /// Progress points for the position bar (event ghosts only; else empty).
    const std::vector<PositionSliderData>& GetPositionSliderData() const { return positionSliderData; }

    /// The race clock that goes on after the player has finished.
    float GameTime() const;
    /// The last sample before `time`, searched from previousIndex (from 0 when the clock went back).
    int GetCurrentDataIndex(float time, int previousIndex) const;
    int GetCurrentDataIndexNew(float time, int previousIndex) const;
    /// Position between the samples `indexDisplacement` either side of the one before `time`.
    engine::Vector3 GetPosition(float time, int indexDisplacement);
    engine::Vector3 GetPositionNew(float time);
    /// Rotation relative to the level root at `time` (uses the index of the last GetPosition).
    engine::Quaternion GetRotation(float time) const;
    void ResetReplay() { dataIndex = 0; }
    static engine::Vector3 Position(const TrackDataPoint& point) { return {point.X, point.Y, point.Z}; }

    bool IsInitialized() const { return isInitialized; }
    const TrackData& Drive() const { return trackData; }
    const std::vector<TrackDataPoint>& ResampledData() const { return newData; }
    /// The car model's body has been taken over.
    bool HasModel() const { return hasModel; }
    /// Takes over the car model from its template; a template arriving after the ghost is gone is dropped.
    void OnCarTemplate(engine::Template* carTemplate);

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HandProgressPoints();
    void BuildPositionSliderData();
    void UpdateCarPosition();
    void UpdateWheels();
    void SetMaterialForAll();

    bool isReplayCar = false;
    bool isEventGhost = false;
    bool isInitialized = false;
    bool hasModel = false;
    bool wantsProgressPoints = false;
    bool addedToProgressBar = false;
    TrackData trackData;
    std::vector<PositionSliderData> positionSliderData;
    std::vector<engine::Ref<engine::Transform>> wheels;
    std::vector<engine::Ref<engine::Transform>> wheelModels;
    float radius = 0;
    float suspensionTravel = 0;
    std::vector<TrackDataPoint> newData;
    int dataIndex = 0;
    int dataIndexnew = 0;
    float velocity = 0;
};
