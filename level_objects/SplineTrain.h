#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"
#include "level_objects/PointPath.h"
#include "level_objects/SplinePath.h"

namespace engine {
class Collider;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// A train whose cars (the direct children, in order) each run along a track:
/// the spline path component when one is set, else the curve through the
/// children of SplineTransformParent, sampled into a table of 2000 points.
/// It waits for the start, the first player car in its trigger, or nothing,
/// then speeds up to its top speed; on the point track it may brake to a stop
/// before the end. A checkpoint revive puts it back at its start, silent.
class SplineTrain : public engine::Behaviour {
public:
    enum class StartMethod { Immediately = 0, GameStart = 1, Trigger = 2 };
    static constexpr int Samples = 2000;
    static constexpr engine::FieldLimit Limits[] = {
        {"MaxSpeedKMH", 0, 1000},
        {"AccelerationMS2", 0, 1000},
        {"BrakingDistance", 0, 1e5},
        {"BrakingAccelerationMS2", 0, 1000},
        {"MaxRotateSpeedAnglesPerSecond", 0, 1e5},
    };
    static void Describe(engine::Fields<SplineTrain>& f);

    engine::Ref<engine::Transform> SplineTransformParent;
    engine::Ref<SplinePath> TrackSpline;
    StartMethod StartTrainMethod = StartMethod::GameStart;
    engine::Vector3 Offset{0, 0, 0};
    float MaxSpeedKMH = 100;
    float AccelerationMS2 = 5;
    bool reverseDirection = false;
    /// Turn limit of the cars, degrees per second.
    float MaxRotateSpeedAnglesPerSecond = 50;
    bool StopTheTrain = false;
    float BrakingDistance = 30;
    float BrakingAccelerationMS2 = 10;

    float speed = 0;
    float currentMaxSpeedKMH = 100;

    void SetNewMaxSpeedKMH(float kmh) { currentMaxSpeedKMH = kmh; }
    void SetSound(bool enabled);
    void OnCheckPoint();

    bool Started() const { return started_; }
    bool Triggered() const { return triggered_; }
    bool Braking() const { return braking_; }
    bool Initialised() const { return initialised_; }
    int CarCount() const { return static_cast<int>(cars_.size()); }
    double CarFraction(int i) const { return fraction_[static_cast<std::size_t>(i)]; }
    const PointPath& Path() const { return path_; }
    /// The train of a collider's object or one of its parents, or none.
    static SplineTrain* GetTrainOrNull(const engine::Collider& collider);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool PointMode() const { return !TrackSpline; }
    void ReadControlPoints();
    engine::Vector3 SearchPathPercent(std::size_t car, float step);
    bool Waiting() const;

    PointPath path_;
    std::vector<engine::Vector3> controlPoints_;
    std::vector<engine::Vector3> table_;
    std::vector<engine::Ref<engine::Transform>> cars_;
    std::vector<double> fraction_;
    std::vector<double> startFraction_;
    std::vector<engine::Vector3> lastPosition_;
    std::vector<engine::Vector3> lastDirection_;
    std::vector<float> sideOffset_;
    engine::Vector3 levelOffset_{0, 0, 0};
    bool started_ = false;
    bool triggered_ = false;
    bool braking_ = false;
    bool initialised_ = false;
};
