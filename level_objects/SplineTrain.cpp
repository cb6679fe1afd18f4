/*
 * Moves a row of cars along a track, with one shared speed and a separate track position for each
 * car. Start finds where the cars stand on the track and keeps that as the place OnCheckPoint
 * returns them to; initialised_ is set last, so a refused set-up leaves Update idle. Update
 * changes the speed, moves the cars by the same step and turns them to the track within a degree
 * limit. fraction_ holds metres from the track's first point when TrackSpline is set, and a 0 to 1
 * curve fraction otherwise.
 */
#include "level_objects/SplineTrain.h"

#include <algorithm>
#include <cmath>

#include "core/ExtensionMehtods.h"
#include "core/Helpers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"
#include "level_objects/SplinePath.h"
#include "level_objects/TrainSoundController.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float KmhPerMs = 3.6f;

/// `from` turned towards `to` by at most `maxDegrees`, of unit length.
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float maxDegrees) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    Vector3 axis = Vector3::Cross(a, b);
    // A tiny cross product means the directions are parallel or opposite. For opposite ones any
    // perpendicular axis will do; it is built from up, or from right when a is so steep that its
    // cross with up would be close to zero.
    if (axis.SqrMagnitude() < 1e-12f) {
        if (Vector3::Dot(a, b) > 0) return a;
        axis = std::fabs(a.y) < 0.9f ? Vector3::Cross(a, Vector3::up()) : Vector3::Cross(a, Vector3::right());
    }
    // Turns by the full maxDegrees with no stop at b, so the caller must first check that the
    // angle is larger, as Update does.
    return (Quaternion::AngleAxis(maxDegrees, axis.Normalized()) * a).Normalized();
}
}  // namespace

void SplineTrain::Describe(engine::Fields<SplineTrain>& f) {
    f("SplineTransformParent", &SplineTrain::SplineTransformParent)("TrackSpline", &SplineTrain::TrackSpline);
    f("StartTrainMethod", &SplineTrain::StartTrainMethod)("Offset", &SplineTrain::Offset);
    f("MaxSpeedKMH", &SplineTrain::MaxSpeedKMH)("AccelerationMS2", &SplineTrain::AccelerationMS2);
    f("reverseDirection", &SplineTrain::reverseDirection);
    f("MaxRotateSpeedAnglesPerSecond", &SplineTrain::MaxRotateSpeedAnglesPerSecond);
    f("StopTheTrain", &SplineTrain::StopTheTrain)("BrakingDistance", &SplineTrain::BrakingDistance);
    f("BrakingAccelerationMS2", &SplineTrain::BrakingAccelerationMS2);
    f.Method("SetNewMaxSpeedKMH", &SplineTrain::SetNewMaxSpeedKMH);
}

SplineTrain* SplineTrain::GetTrainOrNull(const engine::Collider& collider) {
    return collider.gameObject().GetComponentInParent<SplineTrain>(true);
}

// Update and OnCheckPoint call this again on the point track, so path_ follows children that have
// moved since Start. With no parent, path_ stays as it was.
void SplineTrain::ReadControlPoints() {
    const engine::Transform* parent = SplineTransformParent.Get();
    if (!parent) return;
    controlPoints_.resize(static_cast<std::size_t>(parent->ChildCount()));
    for (int i = 0; i < parent->ChildCount(); ++i)
        controlPoints_[static_cast<std::size_t>(i)] = parent->GetChild(i)->Position();
    path_.SetControlPoints(controlPoints_);
}

void SplineTrain::Start() {
    currentMaxSpeedKMH = MaxSpeedKMH;
    const engine::Transform& root = transform();
    cars_.clear();
    for (int i = 0; i < root.ChildCount(); ++i) cars_.emplace_back(root.GetChild(i));
    LevelController* level = LevelController::Instance;
    if (level) {
        levelOffset_ = level->GetOriginalOffsetOfLevel();
        // Added before the checks below, so OnCheckPoint can also run for a train whose set-up was
        // refused; it tests initialised_ before it touches the track.
        Listen(level->OnCheckpointActivated, [this] { OnCheckPoint(); });
    }
    SetSound(false);
    if (cars_.empty()) {
        LevelObjectCars::Refuse(gameObject(), "SplineTrain", "cars (children)");
        return;
    }
    const std::size_t n = cars_.size();
    fraction_.assign(n, 0);
    startFraction_.assign(n, 0);
    lastPosition_.assign(n, Vector3::zero());
    lastDirection_.assign(n, Vector3::right());
    sideOffset_.assign(n, 0);
    if (SplinePath* spline = TrackSpline.Get()) {
        if (!spline->Valid()) {
            LevelObjectCars::Refuse(gameObject(), "SplineTrain", "track of two points or more (TrackSpline)");
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // levelOffset_ is added here and taken off again when the car is placed, so the spline
            // is searched and read in one frame of reference.
            fraction_[i] = startFraction_[i] = spline->Project(cars_[i]->Position() + levelOffset_);
        }
    } else {
        ReadControlPoints();
        if (!path_.Valid()) {
            LevelObjectCars::Refuse(gameObject(), "SplineTrain", "track of two points or more (SplineTransformParent)");
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const engine::Transform& car = *cars_[i];
            const double t = path_.NearestFraction(car.Position());
            fraction_[i] = startFraction_[i] = t;
            // The car's right axis is its direction of travel. How far it stands from its nearest
            // track point along that axis is kept, and Update adds it again along the current
            // direction.
            const Vector3 diff = car.Position() - path_.Evaluate(t);
            const Vector3 x = car.Right();
            const float along = Vector3::Dot(diff, x);
            sideOffset_[i] = along;  // the projection's length, signed by the side it lies on
            lastPosition_[i] = car.Position();
            lastDirection_[i] = x;
        }
        path_.Sample(table_, Samples);
    }
    initialised_ = true;
}

void SplineTrain::SetSound(bool enabled) {
    started_ = enabled;
    if (TrainSoundController* sound = gameObject().GetComponentInChildren<TrainSoundController>(true)) {
        sound->SetTrainSoundEnabled(enabled);
    }
}

void SplineTrain::OnTriggerEnter(engine::Collider& other) {
    if (Helpers::IsPlayerCar(other)) triggered_ = true;
}

bool SplineTrain::Waiting() const {
    if (StartTrainMethod == StartMethod::GameStart) {
        const LevelController* level = LevelController::Instance;
        return level && (level->GetGameState() == GameState::NotStarted || level->GetGameState() == GameState::Null);
    }
    if (StartTrainMethod == StartMethod::Trigger) return !triggered_;
    return false;
}

Vector3 SplineTrain::SearchPathPercent(std::size_t car, float step) {
    double f = fraction_[car];
    if (std::fabs(f - 1.0) < 0.001) return path_.Evaluate(1.0);
    const int a = static_cast<int>(std::floor(Samples * f));
    // Keeps ua + 2 inside the table: from a fraction of about 0.998 the car sits on the last
    // sample and its fraction no longer changes.
    if (a > Samples - 5) return table_[Samples - 1];
    const std::size_t ua = static_cast<std::size_t>(std::max(a, 0));
    const float d = Vector3::Distance(lastPosition_[car], table_[ua + 1]);
    double next;
    Vector3 segment;
    // When the step passes the next sample, the rest of it is measured on the segment after. With
    // ua 500, d 0.2, step 0.5 and a segment of 1 m, next is 501 / 2000 + 0.3 / 2000 = 0.25065.
    if (d < step) {
        segment = table_[ua + 2] - table_[ua + 1];
        const float length = segment.Magnitude();
        next = static_cast<double>(ua + 1) / Samples;
        // Two samples on one spot (a track that doubles back on a point) add nothing.
        if (length > 1e-6f) next += (step - d) / length / Samples;
    } else {
        segment = table_[ua + 1] - table_[ua];
        const float length = segment.Magnitude();
        next = f + (length > 1e-6f ? step / length / Samples : 1.0 / Samples);
    }
    fraction_[car] = next;
    const Vector3 p = path_.Evaluate(next);
    lastPosition_[car] = p;
    if (segment.SqrMagnitude() > 0) lastDirection_[car] = segment.Normalized();
    return p;
}

void SplineTrain::Update() {
    if (!initialised_ || Waiting()) return;
    if (!started_) SetSound(true);
    const float dt = engine::Time::DeltaTime();
    if (braking_) {
        speed = ExtensionMehtods::MoveTowards(speed, 0.0f, BrakingAccelerationMS2 * dt);
    } else {
        speed = ExtensionMehtods::MoveTowards(speed, currentMaxSpeedKMH / KmhPerMs, AccelerationMS2 * dt);
    }
    const float step = speed * dt;
    SplinePath* spline = TrackSpline.Get();
    if (!spline) ReadControlPoints();
    const Vector3 end = spline ? Vector3::zero() : path_.Evaluate(1.0);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        engine::Transform* car = cars_[i].Get();
        if (!car) continue;
        Vector3 target;
        Vector3 direction;
        if (spline) {
            // Without reverseDirection the train runs towards the spline's start, so facing
            // against the tangent points the cars the way they run.
            fraction_[i] = spline->Travel(fraction_[i], step, reverseDirection);
            Vector3 point;
            Vector3 tangent;
            spline->Evaluate(fraction_[i], point, tangent);
            target = point + Offset - levelOffset_;
            direction = -tangent;
        } else {
            target = SearchPathPercent(i, step);
            // The heading comes from a point 0.001 further on; in the last hundredth of the track,
            // where that point runs out, the car keeps its own.
            direction = fraction_[i] >= 0.99 ? car->Right() : path_.Evaluate(fraction_[i] + 0.001) - target;
            // The first car to come within range brakes the whole train; the speed falls from the
            // next Update on, as this one's step is already worked out.
            if (StopTheTrain && !braking_ && Vector3::Distance(target, end) < BrakingDistance) braking_ = true;
        }
        if (direction.SqrMagnitude() < 1e-12f) direction = car->Right();
        // speed is in m/s, so the turn limit applies below 360 km/h and faster cars snap to the
        // track's direction. At 50 degrees per second and a 0.02 s frame a car turns by at most 1
        // degree.
        if (speed < 100) {
            // The limit is in degrees per second, both in the test and in the turn.
            const float limit = MaxRotateSpeedAnglesPerSecond * dt;
            if (Vector3::Angle(direction, car->Right()) > limit)
                direction = TurnTowards(car->Right(), direction, limit);
        }
        direction = direction.Normalized();
        car->SetPositionAndRotation(target + direction * sideOffset_[i],
                                    Quaternion::FromToRotation(Vector3::right(), direction));
    }
}

void SplineTrain::OnCheckPoint() {
    speed = 0;
    for (std::size_t i = 0; i < fraction_.size(); ++i) fraction_[i] = startFraction_[i];
    SetSound(false);
    triggered_ = false;
    braking_ = false;
    // Also undoes a limit given through SetNewMaxSpeedKMH.
    currentMaxSpeedKMH = MaxSpeedKMH;
    if (!initialised_) return;
    SplinePath* spline = TrackSpline.Get();
    if (!spline) ReadControlPoints();
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        engine::Transform* car = cars_[i].Get();
        if (!car) continue;
        if (spline) {
            Vector3 point;
            Vector3 tangent;
            spline->Evaluate(startFraction_[i], point, tangent);
            car->SetPositionAndRotation(point + Offset - levelOffset_,
                                        Quaternion::FromToRotation(Vector3::right(), -tangent));
        } else {
            lastPosition_[i] = path_.Evaluate(startFraction_[i]);
            const Vector3 p = SearchPathPercent(i, 0);
            // A step of 0 can still move the fraction one sample on when the segment has no
            // length, so the start value is put back.
            fraction_[i] = startFraction_[i];
            lastPosition_[i] = p;
            Vector3 d = path_.Evaluate(startFraction_[i] + 0.01) - p;
            if (d.SqrMagnitude() < 1e-12f) d = car->Right();
            car->SetPositionAndRotation(p, Quaternion::FromToRotation(Vector3::right(), d));
        }
    }
}
