#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Ref.h"
#include "level_objects/TrainPathTable.h"

namespace engine {
class Collider;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// A train whose cars (the direct children, the first leading, each with a box
/// collider that gives its length) run one behind the other along the curve
/// through the children of SplineTransformParent, sampled into 5000 points,
/// keeping the gaps they had when the level was made.
class SplineTrain2 : public engine::Behaviour {
public:
    enum class StartMethod { Immediately = 0, GameStart = 1, Trigger = 2 };
    /// Which of the cars' axes points along the track.
    enum class ForwardDirection { X = 0, X_ = 1, Z = 2, Z_ = 3 };
    static constexpr int Samples = 5000;
    static constexpr engine::FieldLimit Limits[] = {{"MaxSpeedKMH", 0, 1000},
                                                    {"AccelerationMS2", 0, 1000},
                                                    {"BrakingDistance", 0, 1e5},
                                                    {"BrakingAccelerationMS2", 0, 1000}};
    static void Describe(engine::Fields<SplineTrain2>& f);

    engine::Ref<engine::Transform> SplineTransformParent;
    StartMethod StartTrainMethod = StartMethod::GameStart;
    float MaxSpeedKMH = 100;
    float AccelerationMS2 = 5;
    bool StopTheTrain = false;
    float BrakingDistance = 30;
    float BrakingAccelerationMS2 = 10;

    float _speed = 0;

    void SetSound(bool enabled);
    void OnCheckPoint();

    const TrainPathTable& Path() const { return path_; }
    double FrontIndex() const { return frontIndex_; }
    ForwardDirection Forward() const { return _forwardDirection; }
    bool Initialised() const { return initialised_; }
    bool Started() const { return started_; }
    bool Braking() const { return braking_; }
    float HalfLength(int car) const { return halfLength_[static_cast<std::size_t>(car)]; }
    float Gap(int car) const { return gap_[static_cast<std::size_t>(car)]; }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 GetDirection(const engine::Transform& car) const;
    void SetForwardDirection(engine::Transform& car, const engine::Vector3& dir) const;
    bool Waiting() const;

    TrainPathTable path_;
    std::vector<engine::Ref<engine::Transform>> cars_;
    std::vector<float> halfLength_;
    std::vector<float> gap_;
    std::vector<engine::Vector3> startPosition_;
    std::vector<engine::Quaternion> startRotation_;
    double frontIndex_ = 0;
    double startFrontIndex_ = 0;
    engine::Vector3 offset_{0, 0, 0};
    ForwardDirection _forwardDirection = ForwardDirection::X;
    bool started_ = false;
    bool triggered_ = false;
    bool braking_ = false;
    bool initialised_ = false;
};
