#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

/// The per-frame driver of a computer car that is not a police car: a chase
/// car that presses on while its target is ahead, one that swings into the
/// target's lane, a car that drives on beside a train, and a race opponent
/// (which only wakes: the car controller's own driver races it). It drives
/// through the car's computer commands and, for lane changes and side roads,
/// by moving the car's lane and swinging its body.
class AiCarBahaviour : public engine::Behaviour {
public:
    enum class AiCarBehaviourType { ChaseCar = 0, LaneSwitcherChaseCar = 1, Train = 2, RaceOpponent = 3 };

    static void Describe(engine::Fields<AiCarBahaviour>& f) {
        f("BehaviourType", &AiCarBahaviour::BehaviourType);
        f("SirenYelpAndFlash", &AiCarBahaviour::SirenYelpAndFlash);
        f("TurningSpeed", &AiCarBahaviour::TurningSpeed);
        f("distanceToStartDrifting", &AiCarBahaviour::distanceToStartDrifting);
        f("startBreakingSpeed", &AiCarBahaviour::startBreakingSpeed);
        f("TimeToSwitchTheLane", &AiCarBahaviour::TimeToSwitchTheLane);
        f("MaxDriftAngle", &AiCarBahaviour::MaxDriftAngle);
        f("DriftOverCorrectionTimeFactor01", &AiCarBahaviour::DriftOverCorrectionTimeFactor01);
        f("DriftOverCorrectionAngleFactor01", &AiCarBahaviour::DriftOverCorrectionAngleFactor01);
    }

    /// The developer keys (N and M change lanes, R starts a police ram) act
    /// only when the developer tools are on.
    static inline bool DeveloperKeys = false;
    static void ResetStatics() { DeveloperKeys = false; }

    AiCarBehaviourType BehaviourType = AiCarBehaviourType::ChaseCar;
    /// Siren sound and lights, shown once the car is woken.
    engine::Ref<engine::GameObject> SirenYelpAndFlash;
    engine::Ref<CarController> car;
    engine::Ref<CarController> targetCar;
    engine::Ref<engine::Transform> thisTransform;
    engine::Ref<engine::Transform> driftTransform;
    /// The car starts on a side road and first joins the target's lane.
    bool isInTheSideRoad = false;
    /// Degrees of heading off the road allowed per metre to the target's lane.
    float TurningSpeed = 3;
    /// Nearer the lane than this, a fast car brakes.
    float distanceToStartDrifting = 20;
    /// Speed (m/s) at or above which it brakes there.
    float startBreakingSpeed = 50;
    float lastTimeChangedMind = -1;
    /// Seconds of the main swing of a lane change.
    float TimeToSwitchTheLane = 1;
    /// Body yaw of the swing, degrees.
    float MaxDriftAngle = 30;
    /// The counter-swing's length and size as shares of the swing's.
    float DriftOverCorrectionTimeFactor01 = 0.3f;
    float DriftOverCorrectionAngleFactor01 = 0.5f;
    engine::Vector3 origLanePos;
    engine::Vector3 targetLanePos;
    bool isSwitchingLane = false;
    bool isSwitchingToLeft = false;
    float switchTimer = 0;

    bool IsTriggered() const { return isTriggered_; }
    /// Wakes the car (once) and shows its siren.
    void Wake();
    /// The car chased: the one held, else the level's player car.
    CarController* TargetCar();
    engine::Transform* TargetTransform();
    bool IsSkiddingOverride() const {
        return BehaviourType == AiCarBehaviourType::LaneSwitcherChaseCar && isSwitchingLane;
    }
    /// The target lies ahead: a metre along the own forward brings the car nearer.
    bool IsBehindTargetCar();
    /// Less than 2 m from the target's lane plane.
    bool IsInTheSameLaneThanTarget();
    /// Lane changes begun, for reports.
    int LaneChanges() const { return laneChanges_; }
    /// The side-road test has been made (it waits for the target car).
    bool HasCheckedSideRoad() const { return sideRoadChecked_; }

    void CheckSideRoad();
    void UpdateDriving();
    void UpdateSideRoad();
    void UpdateChaseCar();
    void UpdateLaneSwitcherChaseCarNew();
    void UpdateTrainCar();
    void SetSwitch(bool toLeft);
    void SetSwitchNew();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// The target's lane plane: a point of it and its horizontal normal.
    bool TargetLane(engine::Vector3& point, engine::Vector3& road, engine::Vector3& normal);
    void SetDriftYaw(float yaw);

    bool isTriggered_ = false;
    bool sideRoadChecked_ = false;
    int laneChanges_ = 0;
};
