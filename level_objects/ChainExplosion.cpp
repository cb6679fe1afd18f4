/*
 * Passes an explosion from one object to the next with a delay. A touch, a hard collision or a
 * call to Trigger leads to Explode, which hides the object and marks the active neighbours within
 * reach; each of those waits in its own Update and then explodes in turn. IsAlive and IsTriggered
 * together keep an object from being set off again until OnCheckpoint restores what Start stored.
 */
#include "level_objects/ChainExplosion.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"
#include "level_objects/ObjectPool.h"

void ChainExplosion::Describe(engine::Fields<ChainExplosion>& f) {
    f("DefaultChainDistance", &ChainExplosion::DefaultChainDistance)("DefaultChainTime",
                                                                     &ChainExplosion::DefaultChainTime);
    f("UseCustomChainDistance", &ChainExplosion::UseCustomChainDistance);
    f("CustomChainDistance", &ChainExplosion::CustomChainDistance);
    f("CollisionRelativeVelocityTreshold", &ChainExplosion::CollisionRelativeVelocityTreshold);
    f.Method("Trigger", &ChainExplosion::Trigger);
}

bool ChainExplosion::IsActive() const { return gameObject().ActiveSelf() && IsAlive && !IsTriggered; }

engine::Vector3 ChainExplosion::Position() const { return transform().Position(); }

void ChainExplosion::Start() {
    engine::Transform& t = transform();
    storedPos_ = t.Position();
    storedRot_ = t.Rotation();
    storedParent_ = t.Parent();
    body_ = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* rb = body_.Get()) storedKinematic_ = rb->isKinematic;
    LevelController* level = LevelController::Instance;
    if (!level) return;
    // Gathered once at the start; the list may hold this object too, which SetOffOthers skips.
    if (engine::GameObject* root = level->LevelTransform()) {
        std::vector<ChainExplosion*> all;
        root->GetComponentsInChildren(all);
        otherChainExplosionsInLevel.reserve(all.size());
        for (ChainExplosion* c : all) otherChainExplosionsInLevel.emplace_back(c);
    }
    Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
}

void ChainExplosion::OnTriggerEnter(engine::Collider& other) {
    if (IsTriggered || !IsAlive || !Helpers::IsPlayerCar(other)) return;
    // With a body the touch only releases it. IsTriggered stays false, so the landing or a
    // neighbour's explosion can still set it off.
    if (engine::Rigidbody* rb = body_.Get()) {
        rb->isKinematic = false;  // falls, and goes off when it lands hard
        return;
    }
    IsTriggered = true;
    Explode();
}

void ChainExplosion::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsActive()) return;
    if (collision.relativeVelocity.Magnitude() > CollisionRelativeVelocityTreshold) Explode();
}

void ChainExplosion::Trigger() {
    IsTriggered = true;
    StartDelayed();
}

void ChainExplosion::StartDelayed() {
    waiting_ = true;
    waitTimer_ = 0;
}

void ChainExplosion::Update() {
    if (!waiting_) return;
    waitTimer_ += engine::Time::DeltaTime();
    if (waitTimer_ < DefaultChainTime) return;
    waiting_ = false;
    Explode();
}

// The IsAlive check makes a second call do nothing until OnCheckpoint has run.
void ChainExplosion::Explode() {
    if (!IsAlive) return;
    waiting_ = false;
    const engine::Vector3 at = transform().Position();
    gameObject().SetActive(false);
    IsAlive = false;
    SetOffOthers();
    if (ObjectPool* pool = ObjectPool::Instance) pool->SetExplosion(at, 1);
}

// Uses this object's own reach, and a neighbour exactly at that distance counts. With a reach of
// 10 and explosives at 0, 8 and 16, the first sets off only the second, which sets off the third
// after its own wait.
void ChainExplosion::SetOffOthers() {
    const engine::Vector3 at = transform().Position();
    const float reach = ChainDistance();
    for (const auto& entry : otherChainExplosionsInLevel) {
        ChainExplosion* other = entry.Get();
        if (!other || other == this || !other->IsActive()) continue;
        if (engine::Vector3::Distance(at, other->transform().Position()) > reach) continue;
        // Marked before its wait begins, so a further neighbour, a touch or a collision during the
        // wait neither restarts nor shortens it.
        other->IsTriggered = true;
        other->StartDelayed();
    }
}

void ChainExplosion::OnCheckpoint() {
    IsAlive = true;
    IsTriggered = false;
    waiting_ = false;
    engine::Transform& t = transform();
    t.SetParent(storedParent_.Get(), true);
    t.SetPositionAndRotation(storedPos_, storedRot_);
    // The body's pose and speeds are reset along with the transform, or motion from a fall could
    // carry on after the revive.
    if (engine::Rigidbody* rb = body_.Get()) {
        rb->isKinematic = storedKinematic_;
        rb->SetPosition(storedPos_);
        rb->SetRotation(storedRot_);
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
    }
    gameObject().SetActive(true);
}
