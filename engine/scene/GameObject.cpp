/*
 * Finds game objects by name or tag and finds components up and down the transform tree. Lookups
 * by name or tag go through the current world, while component searches recurse from the object
 * itself, using the Matcher that the templates in the header instantiate per type. Changes to the
 * active flag or the component list are handed to the world that owns the object.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::Describe(Fields<GameObject>& f) { f.Method("SetActive", &GameObject::SetActive); }

GameObject* GameObject::Create(std::string name, Scene scene) {
    return World::Current().CreateObject(std::move(name), scene);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            // A match doesn't stop the walk, so the !found test is what makes the first object
            // visited win when several share a name.
            if (!found && go.Name() == name) found = &go;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            if (!found && go.CompareTag(tag)) found = &go;
        },
        false);
    return found;
}

// Matches are appended; what `out` already holds stays.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    World::Current().ForEachObject(
        [&](GameObject& go) {
            if (go.CompareTag(tag)) out.push_back(&go);
        },
        false);
}

// Depth first, an object's own components before its children: with children B and C under A, and
// D under B, the order is A, B, D, C.
Component* GameObject::FindInChildren(Matcher match, bool includeInactive) const {
    // Leaves the whole branch out, not just this object, since the children are reached only
    // further down.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_) {
        if (match(c.get())) return c.get();
    }
    for (int i = 0; i < transform_->ChildCount(); ++i) {
        if (Component* found = transform_->GetChild(i)->gameObject().FindInChildren(match, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

void GameObject::CollectInChildren(Matcher match, std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (match(c.get())) out.push_back(c.get());
    }
    for (int i = 0; i < transform_->ChildCount(); ++i) {
        transform_->GetChild(i)->gameObject().CollectInChildren(match, out, includeInactive);
    }
}

// `context` is passed through untouched, which lets a plain function pointer write into the
// caller's typed vector.
void GameObject::VisitInChildren(void (*visit)(Component*, void*), void* context, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) visit(c.get(), context);
    for (int i = 0; i < transform_->ChildCount(); ++i) {
        transform_->GetChild(i)->gameObject().VisitInChildren(visit, context, includeInactive);
    }
}

Component* GameObject::FindInParent(Matcher match, bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        // Skips this object but keeps climbing: an inactive object can still have an active parent
        // whose components count.
        if (!includeInactive && !go.activeInHierarchy_) continue;
        for (const auto& c : go.components_) {
            if (match(c.get())) return c.get();
        }
    }
    return nullptr;
}

// Nearest first: this object's matches come before its parent's.
void GameObject::CollectInParent(Matcher match, std::vector<Component*>& out, bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy_) continue;
        for (const auto& c : go.components_) {
            if (match(c.get())) out.push_back(c.get());
        }
    }
}

// Asks the object's own world, which need not be looked up as the current one.
void GameObject::SetActive(bool active) { World::Of(*this).SetActive(*this, active); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    return World::Of(*this).AddComponent(*this, std::move(component));
}

}  // namespace engine
