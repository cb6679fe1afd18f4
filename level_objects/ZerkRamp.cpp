/*
 * Takes over a car that enters the trigger and then, each frame, rolls its visible model by how
 * far the car has travelled over the ground since it entered. Six parallel lists describe the
 * flying cars, one index per car, so they must grow, shrink and clear together. A car leaves them
 * when its override ends, when it dies or is gone, or when a checkpoint empties them all.
 */
#include "level_objects/ZerkRamp.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"

namespace {
// Drops the height, so distances measure ground travel and the rise and fall of a jump add no
// roll.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void ZerkRamp::Start() {
    // Room for the player and a few computer cars flying at once: a car entering allocates nothing.
    constexpr std::size_t kCars = 4;
    cars.reserve(kCars);
    carTransform.reserve(kCars);
    carModelTransform.reserve(kCars);
    originalPostion.reserve(kCars);
    pathLength.reserve(kCars);
    t01.reserve(kCars);
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

engine::Transform* ZerkRamp::Target() {
    if (!target && transform().ChildCount() > 0) target = transform().GetChild(0);
    return target.Get();
}

void ZerkRamp::OnTriggerEnter(engine::Collider& other) {
    CarController* car = other.GetComponentInParent<CarController>(true);
    // Skipping an overridden car also keeps one that touches the trigger again in flight from
    // being listed twice.
    if (!car || car->IsOverrided) return;
    engine::Transform* aim = Target();
    car->SetOverrided(true);
    isCarFlying = true;
    const engine::Vector3 entry = Flat(car->transform().Position());
    cars.emplace_back(car);
    carTransform.emplace_back(&car->transform());
    carModelTransform.emplace_back(car->DriftCenterPoint.Get());
    originalPostion.push_back(entry);
    // Without a target the length is 0, which Update turns into no roll at all.
    pathLength.push_back(aim ? engine::Vector3::Distance(Flat(aim->Position()), entry) : 0.0f);
    if (engine::Rigidbody* body = car->RB.Get()) body->SetAngularVelocity(engine::Vector3::zero());
    t01.push_back(0);
}

void ZerkRamp::Update() {
    if (!isCarFlying) return;
    // Runs from the back because Drop(k) moves the later cars down one place, and those have
    // already been handled.
    for (std::size_t k = cars.size(); k-- > 0;) {
        CarController* car = cars[k].Get();
        engine::Transform* body = carTransform[k].Get();
        if (!car || !body || !car->IsOverrided || !car->IsAlive) {
            Drop(k);
            continue;
        }
        // A target straight above or below the entry gives no length to roll along.
        const float length = pathLength[k];
        const float t =
            length > 1e-4f ? engine::Vector3::Distance(Flat(body->Position()), originalPostion[k]) / length : 0;
        t01[k] = t;
        // With 2 loops and a car 20 units along a 40-unit path, t is 0.5 and the model stands at
        // 360 degrees. t is not capped at 1, so a car that flies past the target keeps rolling.
        if (engine::Transform* model = carModelTransform[k].Get())
            model->SetLocalRotation(engine::Quaternion::AngleAxis(360.0f * t * static_cast<float>(NumberOfLoops),
                                                                  engine::Vector3::forward()));
    }
    if (cars.empty()) isCarFlying = false;
}

void ZerkRamp::Drop(std::size_t i) {
    cars.erase(cars.begin() + static_cast<std::ptrdiff_t>(i));
    carTransform.erase(carTransform.begin() + static_cast<std::ptrdiff_t>(i));
    carModelTransform.erase(carModelTransform.begin() + static_cast<std::ptrdiff_t>(i));
    originalPostion.erase(originalPostion.begin() + static_cast<std::ptrdiff_t>(i));
    pathLength.erase(pathLength.begin() + static_cast<std::ptrdiff_t>(i));
    t01.erase(t01.begin() + static_cast<std::ptrdiff_t>(i));
}

// Clearing keeps the capacity reserved in Start, so later entries still need no allocation.
void ZerkRamp::OnCheckpoint() {
    isCarFlying = false;
    cars.clear();
    carTransform.clear();
    carModelTransform.clear();
    originalPostion.clear();
    pathLength.clear();
    t01.clear();
}
