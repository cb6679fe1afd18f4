/*
 * When a train enters, each listed object that has a body is pushed along the direction
 * transform's forward axis.
 */
#include "level_objects/AddForceToObject.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level_objects/LevelObjectTags.h"

void AddForceToObject::Describe(engine::Fields<AddForceToObject>& f) {
    f("direction", &AddForceToObject::direction)("force", &AddForceToObject::force);
    f("ObjectsToForce", &AddForceToObject::ObjectsToForce);
}

void AddForceToObject::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelObjectTags::Train)) return;
    const engine::Transform* dir = direction.Get();
    if (!dir) return;
    for (const auto& ref : ObjectsToForce) {
        engine::GameObject* o = ref.Get();
        if (!o) continue;
        // The body is looked up at every entry, so one added while the level runs is pushed too.
        // Acceleration mode ignores mass: light and heavy objects gain the same speed.
        if (engine::Rigidbody* body = o->GetComponent<engine::Rigidbody>()) {
            body->AddForce(dir->Forward() * force, engine::ForceMode::Acceleration);
        }
    }
}
