/*
 * Turns a prop into loose debris once, then clears the debris away or puts it back. Start records
 * where each piece stands and reserves room for what a break adds. A trigger or a hard collision
 * leads to DoTheCollisionStuff, which sets hascollided, frees the pieces through FreePiece and
 * switches other objects off. Update watches that flag and removes the pieces after timeToDestroy.
 * ForceResetFreeObject, also run at a checkpoint, clears the flag and restores the recorded poses,
 * which share their index with objectsToFree.
 */
#include "level_objects/FreeObject.h"

#include "core/GameLayers.h"
#include "core/Helpers.h"
#include "core/SoundController.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"
#include "level_objects/LevelObjectTags.h"
#include "level_objects/ObjectPool.h"

using engine::GameObject;
using engine::Vector3;

// Run-time state such as hascollided, newParent and the recorded poses is left out; Start and the
// break fill it in.
void FreeObject::Describe(engine::Fields<FreeObject>& f) {
    f("objectsToFree", &FreeObject::objectsToFree)("objectsToDestroy", &FreeObject::objectsToDestroy);
    f("objectsToDisable", &FreeObject::objectsToDisable)("donotremoveself", &FreeObject::donotremoveself);
    f("freeObjectConstraints", &FreeObject::freeObjectConstraints)("mass", &FreeObject::mass);
    f("drag", &FreeObject::drag)("angularDrag", &FreeObject::angularDrag)("useForce", &FreeObject::useForce);
    f("forceAmount", &FreeObject::forceAmount)("forceRight", &FreeObject::forceRight);
    f("forceLeft", &FreeObject::forceLeft)("NewForceDirectionMethod", &FreeObject::NewForceDirectionMethod);
    f("addRandomTorque", &FreeObject::addRandomTorque)("torqueAmount", &FreeObject::torqueAmount);
    f("AddConstantForce", &FreeObject::AddConstantForce)("ConstantForce", &FreeObject::ConstantForce);
    f("addBoxcollider", &FreeObject::addBoxcollider);
    f("DoNotSetFreeObjectRigidbodysettings", &FreeObject::DoNotSetFreeObjectRigidbodysettings);
    f("DoNotCrashWithCar", &FreeObject::DoNotCrashWithCar)("showExplosion", &FreeObject::showExplosion);
    f("explosionTransform", &FreeObject::explosionTransform)("explosionScale", &FreeObject::explosionScale);
    f("showParticlesWhenHit", &FreeObject::showParticlesWhenHit);
    f("forcePlayPlankBreakSound", &FreeObject::forcePlayPlankBreakSound);
    f("showRockExplosionOnDestroyables", &FreeObject::showRockExplosionOnDestroyables);
    f("showRockExplosionOnDisables", &FreeObject::showRockExplosionOnDisables);
    f("isMetalFence", &FreeObject::isMetalFence)("amIbridgerail", &FreeObject::amIbridgerail);
    f("dontForceTrigger", &FreeObject::dontForceTrigger)("useCollisionBreak", &FreeObject::useCollisionBreak);
    f("justExplodeWhenTrain", &FreeObject::justExplodeWhenTrain);
    f("UseLocalPositionAsOriginal", &FreeObject::UseLocalPositionAsOriginal);
    f("timeToDestroy", &FreeObject::timeToDestroy);
    f.Method("ForceResetFreeObject", &FreeObject::ForceResetFreeObject);
}

// An empty list yields false, which is why OnTriggerEnter tests for emptiness as well.
bool FreeObject::HasEmptyPiece() const {
    for (const auto& piece : objectsToFree)
        if (!piece) return true;
    return false;
}

void FreeObject::Start() {
    std::vector<GameObject*> levels;
    GameObject::FindGameObjectsWithTag(LevelObjectTags::Level, levels);
    // The first active level object becomes the debris parent. If none is active, newParent stays
    // empty and FreePiece leaves each piece under its present parent.
    for (GameObject* o : levels) {
        if (o->ActiveInHierarchy()) {
            newParent = o;
            break;
        }
    }
    // Debris on the trash layer never meets a car.
    engine::Physics::IgnoreLayerCollision(GameLayers::Trash, GameLayers::Car);
    // With no LevelController at this moment nothing is subscribed, and a reset then needs a
    // direct call.
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { CheckPointActivated(); });
    // This only logs and set-up goes on; the contact handlers test HasEmptyPiece again and are
    // what keep the prop whole.
    if (HasEmptyPiece()) LevelObjectCars::Refuse(gameObject(), "FreeObject", "piece in an entry of objectsToFree");
    objectsToFreeOriginalPosition.clear();
    objectsToFreeOriginalRotation.clear();
    // An empty entry still gets a placeholder pose, so that index k means the same piece in all
    // three lists. With three entries and the middle one empty, slot 1 holds a zero position and
    // the identity rotation.
    for (const auto& piece : objectsToFree) {
        const engine::Transform* t = piece ? &piece->transform() : nullptr;
        // The stored numbers do not say which space they are in, so UseLocalPositionAsOriginal
        // must keep its value until the reset reads them.
        objectsToFreeOriginalPosition.push_back(!t                           ? Vector3{}
                                                : UseLocalPositionAsOriginal ? t->LocalPosition()
                                                                             : t->Position());
        objectsToFreeOriginalRotation.push_back(t ? t->Rotation() : engine::Quaternion::identity());
    }
    ReserveForBreak();
}

// Mirrors what FreePiece adds, so a component added there must be counted here too. With
// DoNotSetFreeObjectRigidbodysettings the break skips FreePiece and needs no room.
void FreeObject::ReserveForBreak() {
    if (DoNotSetFreeObjectRigidbodysettings) return;
    std::vector<engine::Collider*> found;
    for (const auto& entry : objectsToFree) {
        GameObject* piece = entry.Get();
        if (!piece) continue;
        const bool hasBody = piece->GetComponent<engine::Rigidbody>() != nullptr;
        const bool addsForce = AddConstantForce && !piece->GetComponent<engine::ConstantForce>();
        // Counted even if the piece already has a box, because FreePiece adds one without looking.
        const int boxes = addBoxcollider ? 1 : 0;
        // A piece with no body and no force component, with both options on, reserves 1 + 1 + 1 =
        // 3; one that has a body, with both options off, reserves 0.
        piece->ReserveComponents((hasBody ? 0 : 1) + boxes + (addsForce ? 1 : 0));
        if (hasBody) continue;
        found.clear();
        piece->GetComponentsInChildren(found, true);
        // The body is reserved for the colliders found plus the box still to come: 2 found and 1
        // added make 3.
        engine::Physics::ReserveBody(*piece, boxes, static_cast<int>(found.size()) + boxes);
    }
}

bool FreeObject::BreaksOn(const GameObject& other) const {
    namespace tags = LevelObjectTags;
    const bool hazard =
        other.CompareTag(tags::Train) || other.CompareTag(tags::Spikes) || other.CompareTag(tags::CircleSaw);
    // Cars no longer count under this option, but spikes and circle saws still do, not just
    // trains.
    if (justExplodeWhenTrain) return hazard;
    return hazard || other.CompareTag(tags::Car) || other.CompareTag(tags::ChaseCar);
}

// Goes through the same guards as a direct contact, so a forwarded one cannot break the prop
// twice.
void FreeObject::ForwardedTriggerEnter(engine::Collider& other) { OnTriggerEnter(other); }

void FreeObject::OnTriggerEnter(engine::Collider& other) {
    if (hascollided || objectsToFree.empty() || HasEmptyPiece()) return;
    if (BreaksOn(other.gameObject())) DoTheCollisionStuff();
}

// Uses its own tag test instead of BreaksOn: only a car or a train counts here, and
// justExplodeWhenTrain is not consulted.
void FreeObject::OnCollisionEnter(const engine::Collision& collision) {
    // Breaks once until a revive, whichever path breaks it.
    if (!useCollisionBreak || hascollided || HasEmptyPiece()) return;
    const GameObject* other = collision.gameObject.Get();
    if (!other || !(other->CompareTag(LevelObjectTags::Car) || other->CompareTag(LevelObjectTags::Train))) return;
    // The bound is strict: an impulse of exactly 500 leaves the prop standing.
    if (collision.impulse.Magnitude() > 500) DoTheCollisionStuff();
}

// Makes one piece a moving body, pushes it and plays its effects. The index k serves only to limit
// the sound to the first piece.
void FreeObject::FreePiece(GameObject& piece, std::size_t k) {
    // Done before the body starts to move, since a non-kinematic body needs a convex mesh.
    if (auto* mesh = piece.GetComponent<engine::MeshCollider>()) mesh->convex = true;
    engine::Rigidbody* rb = piece.GetComponent<engine::Rigidbody>();
    if (!rb) rb = piece.AddComponent<engine::Rigidbody>();
    if (addBoxcollider) piece.AddComponent<engine::BoxCollider>();
    if (AddConstantForce) {
        engine::ConstantForce* cf = piece.GetComponent<engine::ConstantForce>();
        if (!cf) cf = piece.AddComponent<engine::ConstantForce>();
        cf->force = ConstantForce;
    }
    rb->mass = mass;
    rb->interpolation = engine::RigidbodyInterpolation::Interpolate;
    rb->constraints = freeObjectConstraints;
    rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    rb->useGravity = true;
    rb->isKinematic = false;
    rb->drag = drag;
    rb->angularDrag = angularDrag;
    if (useForce) {
        Vector3 dir;
        // The direction transform takes precedence over the left and right options; without it,
        // forceRight wins if both sides are set.
        if (ShouldUseNewForceDirectionMethod()) {
            const float y = engine::Random::Range(-NewForceDirectionMethod.ForceRandomYAngle,
                                                  NewForceDirectionMethod.ForceRandomYAngle);
            const float z = engine::Random::Range(-NewForceDirectionMethod.ForceRandomZAngle,
                                                  NewForceDirectionMethod.ForceRandomZAngle);
            // The spread turns the direction about the fixed forward axis first and the fixed up
            // axis second. Rotations do not commute, so swapping the two lines would change the
            // result.
            dir = NewForceDirectionMethod.ForceDirectionTransform->Forward();
            dir = engine::Quaternion::AngleAxis(z, Vector3::forward()) * dir;
            dir = engine::Quaternion::AngleAxis(y, Vector3::up()) * dir;
        } else if (forceRight || (!forceLeft && engine::Random::Range(0, 10) % 2 == 1)) {
            // With neither side chosen an odd draw goes right and an even one left: 7 % 2 is 1, so
            // right; 4 % 2 is 0, so left.
            dir = Vector3::right();
        } else {
            dir = Vector3::left();
        }
        // An impulse is divided by the mass, so the mass must be set beforehand: forceAmount 10 on
        // mass 2 adds a speed of 5.
        rb->AddForce(dir * forceAmount, engine::ForceMode::Impulse);
        if (addRandomTorque) rb->AddTorque(Helpers::RandomUnitVector() * torqueAmount, engine::ForceMode::Impulse);
    }
    // Start made this layer ignore cars. Children are moved too, as their colliders have layers of
    // their own.
    if (DoNotCrashWithCar) SetLayerRecursively(piece, GameLayers::Trash);
    if (GameObject* parent = newParent.Get()) piece.transform().SetParent(&parent->transform(), true);
    ObjectPool* pool = ObjectPool::Instance;
    SoundController* sound = SoundController::Instance;
    if (showParticlesWhenHit) {
        if (pool) pool->SetPlankBreaks(piece.transform().Position(), 1, false);
        // Every piece shows its own plank effect, but only the first plays the sound, so a prop of
        // many pieces sounds once.
        if (k == 0 && sound) sound->PlayBoxShatterSound();
    } else if (k == 0 && forcePlayPlankBreakSound && sound) {
        sound->PlayBoxShatterSound();
    }
}

// Carries out the break. The flag goes up before anything else, so a further contact is turned
// away by the handlers.
void FreeObject::DoTheCollisionStuff() {
    hascollided = true;
    // A bridge rail frees nothing here, yet the raised flag still starts the countdown in Update.
    if (amIbridgerail) return;
    // As a trigger, the prop's own box no longer blocks what runs into it; dontForceTrigger keeps
    // it as it is.
    if (auto* box = GetComponent<engine::BoxCollider>(); box && !dontForceTrigger) box->isTrigger = true;
    timeSinceCollision = 0;
    ObjectPool* pool = ObjectPool::Instance;
    SoundController* sound = SoundController::Instance;
    // When skipped, the pieces keep their physics settings, but Update still removes them later.
    if (!DoNotSetFreeObjectRigidbodysettings) {
        for (std::size_t k = 0; k < objectsToFree.size(); ++k)
            if (GameObject* piece = objectsToFree[k].Get()) FreePiece(*piece, k);
    }
    if (showExplosion && pool)
        if (engine::Transform* at = explosionTransform.Get()) pool->SetExplosion(at->Position(), explosionScale);
    for (const auto& entry : objectsToDestroy) {
        GameObject* o = entry.Get();
        if (!o) continue;
        if (showRockExplosionOnDestroyables && pool) pool->SetRockBreaks(o->transform().Position());
        // Despite the list's name, its objects are switched off and not destroyed.
        o->SetActive(false);
        if (showParticlesWhenHit && pool) pool->SetPlankBreaks(o->transform().Position(), 1, false);
    }
    // One shatter sound per break: the pieces' loop already played it.
    bool shattered = showParticlesWhenHit && !objectsToFree.empty();
    for (const auto& entry : objectsToDisable) {
        GameObject* o = entry.Get();
        if (!o) continue;
        if (showRockExplosionOnDisables && pool) pool->SetExplosion(o->transform().Position(), 1);
        if (showParticlesWhenHit) {
            if (pool) pool->SetPlankBreaks(o->transform().Position(), 1, false);
            // If no piece was freed from an empty list, the first object here plays the sound:
            // three objects give three plank effects and one sound.
            if (!shattered && sound) sound->PlayBoxShatterSound();
            shattered = true;
        }
        o->SetActive(false);
    }
    if (isMetalFence && sound) sound->PlayCrashSound(1);
}

// Counts from the break and clears the pieces once the time is strictly past timeToDestroy;
// hasdestroyedall keeps the clearing from repeating each frame.
void FreeObject::Update() {
    if (!hascollided) return;
    timeSinceCollision += engine::Time::DeltaTime();
    if (timeSinceCollision <= timeToDestroy || hasdestroyedall) return;
    ObjectPool* pool = ObjectPool::Instance;
    for (const auto& entry : objectsToFree) {
        GameObject* piece = entry.Get();
        if (!piece) continue;
        if (!isMetalFence && pool) pool->SetPlankBreaks(piece->transform().Position(), explosionScale, false);
        // With donotremoveself the pieces are only hidden, so a later reset can show them again.
        // Otherwise the pieces and then the prop itself are destroyed.
        if (donotremoveself) {
            piece->SetActive(false);
        } else {
            engine::World::Current().Destroy(piece);
        }
    }
    hasdestroyedall = true;
    if (!donotremoveself) engine::World::Current().Destroy(&gameObject());
}

// Runs at each activated checkpoint whether or not the prop has broken, so every step must also
// suit an untouched piece.
void FreeObject::ForceResetFreeObject() {
    hascollided = false;
    for (const auto& entry : objectsToDisable)
        if (GameObject* o = entry.Get()) o->SetActive(true);
    engine::World& world = engine::World::Current();
    for (std::size_t k = 0; k < objectsToFree.size(); ++k) {
        GameObject* piece = objectsToFree[k].Get();
        if (!piece) continue;
        piece->SetActive(true);
        // The force component goes before the body it acts on.
        if (AddConstantForce)
            if (auto* cf = piece->GetComponent<engine::ConstantForce>()) world.DestroyImmediate(cf);
        if (auto* rb = piece->GetComponent<engine::Rigidbody>()) {
            rb->SetVelocity(Vector3::zero());
            rb->SetAngularVelocity(Vector3::zero());
            world.DestroyImmediate(rb);
        }
        if (addBoxcollider)
            if (auto* box = piece->GetComponent<engine::BoxCollider>()) world.DestroyImmediate(box);
        // A piece beyond the recorded poses, such as one added to the list after Start, stays
        // where it is.
        if (k >= objectsToFreeOriginalPosition.size()) continue;
        engine::Transform& t = piece->transform();
        if (UseLocalPositionAsOriginal) {
            t.SetLocalPosition(objectsToFreeOriginalPosition[k]);
        } else {
            t.SetPosition(objectsToFreeOriginalPosition[k]);
        }
        // World rotation in both modes, matching what Start recorded.
        t.SetRotation(objectsToFreeOriginalRotation[k]);
    }
}

// Visits the whole subtree, the object itself first, and overwrites whatever layers the children
// had.
void FreeObject::SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) SetLayerRecursively(t.GetChild(i)->gameObject(), layer);
}
