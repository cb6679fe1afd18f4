/*
 * Makes its own object fall off when struck and destroys it a little later. Start finds out
 * whether the object rides on a car, OnTriggerEnter uses that to filter contacts and adds the
 * body, and Update counts down from the hascollided flag.
 */
#include "level_objects/FreeThisObject.h"

#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level_objects/LevelObjectTags.h"

void FreeThisObject::Start() {
    engine::Transform& root = transform().Root();
    if (root.gameObject().CompareTag(LevelObjectTags::Car)) carRoot_ = &root;
}

void FreeThisObject::OnTriggerEnter(engine::Collider& other) {
    // A piece with neither a car above it nor notInCar set never comes loose.
    if ((!carRoot_ && !notInCar) || hascollided) return;
    // Contact with the root of its own car is no strike.
    if (&other.transform() == carRoot_.Get()) return;
    const engine::GameObject& o = other.gameObject();
    namespace tags = LevelObjectTags;
    if (!o.CompareTag(tags::Car) && !o.CompareTag(tags::WreckingBall) && !o.CompareTag(tags::CarPart)) return;
    hascollided = true;
    timeSinceCollision = 0;
    engine::Rigidbody* rb = gameObject().AddComponent<engine::Rigidbody>();
    if (auto* box = GetComponent<engine::BoxCollider>()) box->isTrigger = true;
    rb->mass = 1;
    rb->constraints = engine::RigidbodyConstraints::None;
    rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    rb->useGravity = true;
    rb->drag = 0.5f;
    rb->angularDrag = 1.5f;
    const bool right = engine::Random::Range(0, 10) % 2 == 1;
    // Force mode scales by the physics step, so this is a slight nudge: with mass 1 and a 0.02 s
    // step it adds a speed of 0.02.
    rb->AddForce(right ? engine::Vector3::right() : engine::Vector3::left(), engine::ForceMode::Force);
}

void FreeThisObject::Update() {
    if (!hascollided || hasdestroyedall) return;
    timeSinceCollision += engine::Time::DeltaTime();
    if (timeSinceCollision <= CleanUpTime) return;
    hasdestroyedall = true;
    engine::World::Current().Destroy(&gameObject());
}
