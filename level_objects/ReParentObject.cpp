/*
 * A car's entry switches the child object on and hangs it under the new parent.
 */
#include "level_objects/ReParentObject.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level_objects/LevelObjectTags.h"

void ReParentObject::Describe(engine::Fields<ReParentObject>& f) {
    f("newParent", &ReParentObject::newParent)("theChild", &ReParentObject::theChild);
}

void ReParentObject::Start() {
    // Room for the child it hangs there: the car's entering allocates nothing.
    if (engine::GameObject* parent = newParent.Get()) parent->transform().ReserveChildren(1);
}

void ReParentObject::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelObjectTags::Car)) return;
    engine::GameObject* parent = newParent.Get();
    engine::GameObject* child = theChild.Get();
    // Checked before anything changes, so a child whose parent is gone stays hidden instead of
    // appearing in its old place.
    if (!parent || !child) return;
    if (!child->ActiveSelf()) child->SetActive(true);
    // The true keeps the world pose: without it the child's local values would be read under the
    // new parent and it would jump.
    child->transform().SetParent(&parent->transform(), true);
}
