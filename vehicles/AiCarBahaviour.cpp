/*
 * Drives a computer car in relation to the player's car. It sleeps until woken, by Start or by a
 * car entering its trigger, and Update then runs UpdateDriving. A car that begins on a side road
 * is first brought onto the target's road; after that its behaviour type picks the routine.
 * TargetLane gives these routines a common frame of point, road direction and sideways normal.
 * Lane changes are timed by switchTimer between two stored positions, with a swing of the drift
 * transform on top.
 */
#include "vehicles/AiCarBahaviour.h"

#include <vector>

#include "core/GameState.h"
#include "core/Helpers.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/CarController.h"
#include "vehicles/ICarLevel.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float SameLaneDistance = 2.0f;
// The least time between two decisions of a chasing car.
constexpr float DecisionSeconds = 1.0f;
// In degrees, between the car's own yaw and the path yaw of the target.
constexpr float SideRoadYawDifference = 1.0f;
constexpr float SwitchSideDistance = 5.0f;
constexpr float FastCarBrakeSpeed = 50.0f;

float GameTime() { return static_cast<float>(engine::Time::GameTime()); }

}  // namespace

void AiCarBahaviour::Start() {
    car = GetComponent<CarController>();
    thisTransform = &transform();
    if (CarController* own = car.Get()) driftTransform = own->DriftCenterPoint;
    // Only a trigger of its own keeps the car asleep until a car enters it.
    std::vector<engine::Collider*> colliders;
    gameObject().GetComponents(colliders);
    bool hasTrigger = false;
    for (const engine::Collider* c : colliders) hasTrigger = hasTrigger || c->isTrigger;
    // Must come before Wake, which turns the siren on again for a car without a trigger.
    if (engine::GameObject* siren = SirenYelpAndFlash.Get()) siren->SetActive(false);
    if (!hasTrigger) Wake();
    // Only a first try: if the target is not there yet, UpdateDriving asks again each frame.
    CheckSideRoad();
}

void AiCarBahaviour::Wake() {
    if (isTriggered_) return;
    isTriggered_ = true;
    if (engine::GameObject* siren = SirenYelpAndFlash.Get()) siren->SetActive(true);
}

void AiCarBahaviour::OnTriggerEnter(engine::Collider& other) {
    if (isTriggered_ || other.gameObject().Tag() != "car") return;
    // The car's own colliders (its body's and its hinged body's) lie in its trigger from the start.
    const CarController* own = car.Get();
    // The search starts at the controller's parent, so parts that sit beside the controller also
    // count as its own.
    const Transform* root = own ? own->transform().Parent() : nullptr;
    if (root && other.transform().IsChildOf(*root)) return;
    Wake();
}

CarController* AiCarBahaviour::TargetCar() {
    // The held car is kept until it is gone or being destroyed; then the level is asked again, and
    // the answer may be null.
    if (CarController* held = targetCar.Get(); held && !Helpers::IsBeingDestroyed(*held)) return held;
    targetCar = ICarLevel::Instance ? ICarLevel::Instance->GetPlayerCar() : nullptr;
    return targetCar.Get();
}

Transform* AiCarBahaviour::TargetTransform() {
    CarController* target = TargetCar();
    return target ? &target->transform() : nullptr;
}

void AiCarBahaviour::CheckSideRoad() {
    if (sideRoadChecked_) return;
    if (BehaviourType == AiCarBehaviourType::Train) {
        isInTheSideRoad = false;
        sideRoadChecked_ = true;
        return;
    }
    // The target's yaw is its path yaw once it has registered; before that
    // the test waits for it rather than read a car that is not there.
    const CarController* target = TargetCar();
    const CarController* own = car.Get();
    if (!target || !own) return;
    isInTheSideRoad = Mathf::Abs(own->transform().EulerAngles().y - target->currentYRotation) > SideRoadYawDifference;
    sideRoadChecked_ = true;
}

bool AiCarBahaviour::TargetLane(Vector3& point, Vector3& road, Vector3& normal) {
    const CarController* target = TargetCar();
    if (!target) return false;
    point = target->Position();
    // At a yaw of 0 the road is (0, 0, 1) and the normal (1, 0, 0), so a dot product with the
    // normal gives the signed distance across the road.
    road = Quaternion::AngleAxis(target->currentYRotation, Vector3::up()) * Vector3::forward();
    normal = Vector3::Cross(Vector3::up(), road).Normalized();
    return true;
}

bool AiCarBahaviour::IsBehindTargetCar() {
    const CarController* target = TargetCar();
    const CarController* own = car.Get();
    if (!target || !own) return false;
    const Vector3 p = own->Position();
    const Vector3 t = target->Position();
    // Behind means that one unit forward brings the car nearer: with the target 10 ahead, 9 is
    // less than 10. A target less than half a unit ahead no longer counts.
    return Vector3::Distance(p + own->Forward(), t) < Vector3::Distance(p, t);
}

bool AiCarBahaviour::IsInTheSameLaneThanTarget() {
    Vector3 point, road, normal;
    const CarController* own = car.Get();
    if (!own || !TargetLane(point, road, normal)) return false;
    return Mathf::Abs(Vector3::Dot(own->Position() - point, normal)) < SameLaneDistance;
}

void AiCarBahaviour::Update() { UpdateDriving(); }

void AiCarBahaviour::UpdateDriving() {
    const CarController* own = car.Get();
    if (!own || !own->IsAlive || !isTriggered_) return;
    if (ICarLevel::Instance && ICarLevel::Instance->GetGameState() == GameState::NotStarted) return;
    CheckSideRoad();
    // No commands go out until the road question is settled, as the routine to run depends on it.
    if (!sideRoadChecked_) return;
    if (isInTheSideRoad) {
        UpdateSideRoad();
        return;
    }
    switch (BehaviourType) {
        case AiCarBehaviourType::ChaseCar:
            UpdateChaseCar();
            break;
        case AiCarBehaviourType::LaneSwitcherChaseCar:
            UpdateLaneSwitcherChaseCarNew();
            break;
        case AiCarBehaviourType::Train:
            UpdateTrainCar();
            break;
        // On the target's road a race opponent gets no commands from here.
        case AiCarBehaviourType::RaceOpponent:
            break;
    }
}

void AiCarBahaviour::UpdateChaseCar() {
    const CarController* target = TargetCar();
    CarController* own = car.Get();
    if (!target || !own || !target->IsAlive) return;
    const float now = GameTime();
    // A negative stamp lets the first decision through at once; one made at 10.0 then holds up to
    // and including 11.0.
    if (lastTimeChangedMind >= 0 && now <= lastTimeChangedMind + DecisionSeconds) return;
    const bool behind = IsBehindTargetCar();
    own->SetAiCarCommands(behind, !behind);
    lastTimeChangedMind = now;
}

void AiCarBahaviour::UpdateTrainCar() {
    if (CarController* own = car.Get()) own->SetAiCarCommands(true, false);
}

void AiCarBahaviour::UpdateSideRoad() {
    CarController* own = car.Get();
    Vector3 point, road, normal;
    if (!own || !TargetLane(point, road, normal)) return;
    Transform& t = own->transform();
    const Vector3 p = t.Position();
    const Vector3 f = t.Forward();
    const float off = Vector3::Dot(p - point, normal);
    const float denominator = Vector3::Dot(f, normal);
    // The distance along the car's heading to the lane's line. With off = 10 and a denominator of
    // -0.5 it is 20, so the lane is ahead; with +0.5 it is -20, behind. A heading parallel to the
    // lane would divide by almost zero and counts as arrived.
    const float enter = Mathf::Abs(denominator) < 1e-6f ? 0.0f : -off / denominator;
    if (enter <= 0) {
        // On the lane, or past it: line up with the road in its plane.
        isInTheSideRoad = false;
        // Takes away only the sideways offset, so the car keeps its place along the road.
        const Vector3 onLane = p - normal * off;
        t.SetPositionAndRotation(onLane, Quaternion::LookRotation(road, Vector3::up()));
        own->ResetCarOrientation(&onLane, &road);
        own->SetAiCarCommands(true, false);
        return;
    }
    const float d = Mathf::Abs(off);
    const float angle = Vector3::Angle(f, road);
    // The allowed angle shrinks with the distance: for a TurningSpeed of 5 it is 50 degrees at 10
    // units and 20 at 4. A car within it keeps its heading.
    if (angle > d * TurningSpeed) {
        // The nearer the lane, the more the car lines up with it.
        const float side = -Vector3::SignedAngle(f, road, Vector3::up()) >= 0 ? 1.0f : -1.0f;
        const Vector3 heading = Quaternion::AngleAxis(side * d * TurningSpeed, Vector3::up()) * road;
        t.SetRotation(Quaternion::LookRotation(heading, Vector3::up()));
        const Vector3 at = t.Position();
        own->ResetCarOrientation(&at, &heading);
    }
    if (d < distanceToStartDrifting && own->Velocity().Magnitude() >= startBreakingSpeed) {
        // After the first braking the limit is 50, so later frames brake only at that speed or
        // above and otherwise drive on.
        startBreakingSpeed = FastCarBrakeSpeed;
        own->SetAiCarCommands(false, true);
        return;
    }
    own->SetAiCarCommands(true, false);
}

void AiCarBahaviour::SetDriftYaw(float yaw) {
    if (Transform* drift = driftTransform.Get()) drift->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
}

void AiCarBahaviour::UpdateLaneSwitcherChaseCarNew() {
    const CarController* target = TargetCar();
    CarController* own = car.Get();
    if (!target || !own || !target->IsAlive) return;
    // The default for this frame; only a car that is not behind its target replaces it further
    // down.
    own->SetAiCarCommands(true, false);
    if (isSwitchingLane) {
        switchTimer += engine::Time::DeltaTime();
        // The change itself plus the counter-swing after it: 0.5 seconds with a factor of 0.4 make
        // 0.7.
        const float total = TimeToSwitchTheLane * (1 + DriftOverCorrectionTimeFactor01);
        if (switchTimer > total) {
            switchTimer = total;
            isSwitchingLane = false;
            SetDriftYaw(0);
            Vector3 point, road, normal;
            // Snaps onto the exact lane only when the target is still near it. If the target has
            // moved away, the car stays where it is and a later frame can start another change.
            if (IsInTheSameLaneThanTarget() && TargetLane(point, road, normal)) {
                Transform& t = own->transform();
                const Vector3 onLane = t.Position() - normal * Vector3::Dot(t.Position() - point, normal);
                t.SetPosition(onLane);
                own->ResetCarOrientation(&onLane, &road);
            }
            return;
        }
        const float p = switchTimer / TimeToSwitchTheLane;
        if (p <= 1) {
            // Half a sine wave: no yaw at p = 0, MaxDriftAngle at 0.5 and none again at 1, so the
            // swing starts and ends straight.
            const float yaw = MaxDriftAngle * Mathf::Sin(p * Mathf::PI);
            SetDriftYaw(isSwitchingToLeft ? -yaw : yaw);
            const Vector3 lane = origLanePos + (targetLanePos - origLanePos) * Mathf::Clamp01(p);
            own->ResetCarOrientation(&lane, nullptr);
        } else {
            // The rest of the time is mapped to 0..1 for a second half wave: with a factor of 0.4,
            // p = 1.2 gives 0.5, its peak. With a factor of 0 the timer ends at p = 1 and this
            // branch is not reached.
            const float yaw = DriftOverCorrectionAngleFactor01 * MaxDriftAngle *
                              Mathf::Sin((p - 1) / DriftOverCorrectionTimeFactor01 * Mathf::PI);
            // The signs are the reverse of the first swing, which makes this the counter-swing.
            SetDriftYaw(isSwitchingToLeft ? yaw : -yaw);
        }
        return;
    }
    if (DeveloperKeys && engine::Input::GetKeyDown(engine::KeyCode::N)) {
        SetSwitch(true);
        return;
    }
    if (DeveloperKeys && engine::Input::GetKeyDown(engine::KeyCode::M)) {
        SetSwitch(false);
        return;
    }
    if (!IsBehindTargetCar()) {
        // Level with or ahead of the target, the car gets neither command, so the target can pass.
        own->SetAiCarCommands(false, false);
        return;
    }
    if (IsInTheSameLaneThanTarget()) return;
    SetSwitchNew();
}

void AiCarBahaviour::SetSwitchNew() {
    const CarController* own = car.Get();
    const CarController* target = TargetCar();
    if (!own || !target) return;
    isSwitchingLane = true;
    switchTimer = 0;
    ++laneChanges_;
    // Only picks the sign of the yaw swing; the path leads to the stored target position either
    // way.
    isSwitchingToLeft = target->Position().z > own->Position().z;
    origLanePos = own->Position();
    // A snapshot: the change heads for where the target was at this moment, even if it moves on.
    targetLanePos = target->Position();
}

void AiCarBahaviour::SetSwitch(bool toLeft) {
    const CarController* own = car.Get();
    if (!own) return;
    isSwitchingLane = true;
    switchTimer = 0;
    ++laneChanges_;
    isSwitchingToLeft = toLeft;
    origLanePos = own->Position();
    // For a forward of (0, 0, 1) this is (-1, 0, 0), so a change to the left ends 5 lower in x and
    // one to the right 5 higher.
    const Vector3 side = Vector3::Cross(own->Forward(), Vector3::up()).Normalized();
    targetLanePos = origLanePos + side * (SwitchSideDistance * (toLeft ? 1.0f : -1.0f));
}
