/*
 * Runs a train as a chain: the front of the first car is driven along the track, and the rest is
 * worked out backwards from it, one car's rear and the gap behind it giving the next car's front.
 * Start measures car lengths, gaps and the offset from the track, which hold from then on, and
 * picks the axis the cars point along. Update speeds up or brakes, moves the front and places the
 * cars on the chords between their two ends. OnCheckPoint puts back the poses recorded in Start.
 */
#include "level_objects/SplineTrain2.h"

#include <cmath>

#include "core/ExtensionMehtods.h"
#include "core/Helpers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"
#include "level_objects/PointPath.h"
#include "level_objects/TrainSoundController.h"

using engine::Quaternion;
using engine::Vector3;

void SplineTrain2::Describe(engine::Fields<SplineTrain2>& f) {
    f("SplineTransformParent", &SplineTrain2::SplineTransformParent)("StartTrainMethod",
                                                                     &SplineTrain2::StartTrainMethod);
    f("MaxSpeedKMH", &SplineTrain2::MaxSpeedKMH)("AccelerationMS2", &SplineTrain2::AccelerationMS2);
    f("StopTheTrain", &SplineTrain2::StopTheTrain)("BrakingDistance", &SplineTrain2::BrakingDistance);
    f("BrakingAccelerationMS2", &SplineTrain2::BrakingAccelerationMS2);
}

Vector3 SplineTrain2::GetDirection(const engine::Transform& car) const {
    switch (_forwardDirection) {
        case ForwardDirection::X:
            return car.Right();
        case ForwardDirection::X_:
            return -car.Right();
        case ForwardDirection::Z:
            return car.Forward();
        case ForwardDirection::Z_:
            return -car.Forward();
    }
    return car.Right();
}

// The reverse of GetDirection: after the turn, that method returns dir for the same car. The cases
// of the two must keep matching.
void SplineTrain2::SetForwardDirection(engine::Transform& car, const Vector3& dir) const {
    switch (_forwardDirection) {
        case ForwardDirection::X:
            car.SetRotation(Quaternion::FromToRotation(Vector3::right(), dir));
            break;
        case ForwardDirection::X_:
            car.SetRotation(Quaternion::FromToRotation(Vector3::right(), -dir));
            break;
        case ForwardDirection::Z:
            car.SetRotation(Quaternion::LookRotation(dir, Vector3::up()));
            break;
        case ForwardDirection::Z_:
            car.SetRotation(Quaternion::LookRotation(-dir, Vector3::up()));
            break;
    }
}

void SplineTrain2::Start() {
    const engine::Transform* parent = SplineTransformParent.Get();
    std::vector<Vector3> points;
    if (parent) {
        for (int i = 0; i < parent->ChildCount(); ++i) points.push_back(parent->GetChild(i)->Position());
    }
    if (points.size() < 2) {
        LevelObjectCars::Refuse(gameObject(), "SplineTrain2", "track of two points or more (SplineTransformParent)");
        return;
    }
    const engine::Transform& root = transform();
    cars_.clear();
    std::vector<engine::BoxCollider*> boxes;
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform* car = root.GetChild(i);
        cars_.emplace_back(car);
        boxes.push_back(car->gameObject().GetComponent<engine::BoxCollider>());
    }
    // The box sizes supply the car lengths, so one car without a box refuses the whole train.
    bool boxed = cars_.size() >= 2;
    for (engine::BoxCollider* b : boxes) boxed = boxed && b;
    if (!boxed) {
        LevelObjectCars::Refuse(gameObject(), "SplineTrain2", "two cars or more with box colliders (children)");
        cars_.clear();
        return;
    }
    PointPath curve;
    curve.SetControlPoints(points);
    curve.Sample(path_.Points(), Samples);

    const Vector3 d = points[1] - points[0];
    const engine::Transform& first = *cars_[0];
    // The axis within 10 degrees of the first section wins. The four are at least 90 degrees
    // apart, so at most one can match and the order of the tests does not matter; with no match X
    // stays.
    _forwardDirection = ForwardDirection::X;
    if (Vector3::Angle(d, first.Forward()) < 10) _forwardDirection = ForwardDirection::Z;
    if (Vector3::Angle(d, -first.Forward()) < 10) _forwardDirection = ForwardDirection::Z_;
    if (Vector3::Angle(d, first.Right()) < 10) _forwardDirection = ForwardDirection::X;
    if (Vector3::Angle(d, -first.Right()) < 10) _forwardDirection = ForwardDirection::X_;
    const bool alongZ = _forwardDirection == ForwardDirection::Z || _forwardDirection == ForwardDirection::Z_;

    const std::size_t n = cars_.size();
    halfLength_.assign(n, 0);
    gap_.assign(n, 0);
    startPosition_.assign(n, Vector3::zero());
    startRotation_.assign(n, Quaternion::identity());
    for (std::size_t i = 0; i < n; ++i) {
        halfLength_[i] = 0.5f * (alongZ ? boxes[i]->size.z : boxes[i]->size.x);
        startPosition_[i] = cars_[i]->Position();
        startRotation_[i] = cars_[i]->Rotation();
        if (i > 0) {
            // Clear space between two boxes: centres 21 m apart and half lengths of 10 leave 21 -
            // 10 - 10 = 1 m. gap_[0] stays 0, as the first car follows nothing.
            gap_[i] = Vector3::Distance(startPosition_[i - 1], startPosition_[i]) - halfLength_[i] - halfLength_[i - 1];
        }
    }
    const Vector3 front = first.Position() + GetDirection(first) * halfLength_[0];
    frontIndex_ = startFrontIndex_ = path_.GetPathIndexFromPosition(front);
    // How far the first car's front stands off its track point, in height or to the side. This
    // fixed world vector is added to every car placed in Update, and it does not turn with the
    // track.
    offset_ = front - path_.GetPathIndexPosition(frontIndex_);

    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckPoint(); });
    SetSound(false);
    initialised_ = true;
}

void SplineTrain2::SetSound(bool enabled) {
    started_ = enabled;
    if (TrainSoundController* sound = gameObject().GetComponentInChildren<TrainSoundController>(true)) {
        sound->SetTrainSoundEnabled(enabled);
    }
}

void SplineTrain2::OnTriggerEnter(engine::Collider& other) {
    if (Helpers::IsPlayerCar(other)) triggered_ = true;
}

bool SplineTrain2::Waiting() const {
    if (StartTrainMethod == StartMethod::GameStart) {
        const LevelController* level = LevelController::Instance;
        return level && (level->GetGameState() == GameState::NotStarted || level->GetGameState() == GameState::Null);
    }
    if (StartTrainMethod == StartMethod::Trigger) return !triggered_;
    return false;
}

void SplineTrain2::Update() {
    const float dt = engine::Time::DeltaTime();
    // A frame of under a millisecond, or a stopped clock, is skipped, the sound start included.
    if (!initialised_ || Waiting() || std::fabs(dt) < 0.001f) return;
    if (!started_) SetSound(true);
    if (braking_) {
        _speed = ExtensionMehtods::MoveTowards(_speed, 0.0f, BrakingAccelerationMS2 * dt);
    } else {
        _speed = ExtensionMehtods::MoveTowards(_speed, MaxSpeedKMH / 3.6f, AccelerationMS2 * dt);
    }
    frontIndex_ = path_.GetDeltaPathIndex(frontIndex_, _speed * dt);
    // The front index has already moved on here, so slow frames are not lost and show at the next
    // placement. Near the track's end the cars stay where they last stood.
    if (frontIndex_ >= path_.Count() - 2 || _speed <= 0.1f) return;
    double rear = 0;
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const double front = i == 0 ? frontIndex_ : path_.GetDeltaPathIndex(rear, -gap_[i]);
        // Worked out before the check for a missing car, so a car that is gone still takes up its
        // length and the ones behind keep their places.
        rear = path_.GetPathIndexInDistanceFromAnother(front, -2 * halfLength_[i]);
        engine::Transform* car = cars_[i].Get();
        if (!car) continue;
        const Vector3 a = path_.GetPathIndexPosition(front);
        const Vector3 b = path_.GetPathIndexPosition(rear);
        Vector3 dir = a - b;
        if (dir.SqrMagnitude() < 1e-12f) dir = GetDirection(*car);
        dir = dir.Normalized();
        // a is the car's front, so its centre lies half a length back along the chord.
        car->SetPosition(a - dir * halfLength_[i] + offset_);
        SetForwardDirection(*car, dir);
    }
    // Braking takes effect in the next Update; the distance counts from the first car's own
    // position, not its front.
    if (StopTheTrain && !braking_ && !cars_.empty() && cars_[0] &&
        Vector3::Distance(cars_[0]->Position(), path_.Points().back()) < BrakingDistance) {
        braking_ = true;
    }
}

void SplineTrain2::OnCheckPoint() {
    _speed = 0;
    SetSound(false);
    triggered_ = false;
    braking_ = false;
    // The cars are put back from their recorded poses, so the front index must return with them,
    // or the next placement would pull them to where they had got to.
    frontIndex_ = startFrontIndex_;
    for (std::size_t i = 0; i < cars_.size() && i < startPosition_.size(); ++i) {
        if (engine::Transform* car = cars_[i].Get()) car->SetPositionAndRotation(startPosition_[i], startRotation_[i]);
    }
}
