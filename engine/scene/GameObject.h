#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentPool.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class Transform;
template <class T>
class Fields;

/// A named object in a scene, with a tag, a layer, an active flag, a
/// transform and components. Made and destroyed through the world; the
/// world owns it.
class GameObject final : public Object {
public:
    ~GameObject() override;
    /// Objects come from the components' slabs too: an object made after one was destroyed takes its place.
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { ComponentPool::Free(p, size); }
    /// What designer-wired lists may call on an object: SetActive.
    static void Describe(Fields<GameObject>& f);

    /// Makes an object in the active scene (or in `scene` when given).
    static GameObject* Create(std::string name = "GameObject", Scene scene = {});
    /// The first active object with this name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerChanges_;
    }
    /// How many times any object's layer has changed: while it stands, no layer did (the physics reads
    /// every collider's layer only then).
    static std::uint64_t LayerChanges() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene GetScene() const { return scene_; }

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Whether no behaviour here answers the trigger (or collision) stay message, as found
    /// by the last walk that called none; forgotten when a component comes or goes.
    bool QuietForStay(bool trigger) const { return quietStayAt_[trigger ? 0 : 1] == componentsVersion_; }
    void SetQuietForStay(bool trigger) const { quietStayAt_[trigger ? 0 : 1] = componentsVersion_; }
    /// Adds a component made elsewhere (the loaders use this); returns it.
    Component* AddComponent(std::unique_ptr<Component> component);
    /// Room for this many more components: adding them later allocates nothing.
    void ReserveComponents(std::size_t more) { components_.reserve(components_.size() + more); }

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);

    using Matcher = bool (*)(const Component*);
    template <class T>
    static bool IsA(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    Component* FindInChildren(Matcher match, bool includeInactive) const;
    void CollectInChildren(Matcher match, std::vector<Component*>& out, bool includeInactive) const;
    /// Calls visit(component, context) for the components here and below, in CollectInChildren's order.
    void VisitInChildren(void (*visit)(Component*, void*), void* context, bool includeInactive) const;
    Component* FindInParent(Matcher match, bool includeInactive) const;
    void CollectInParent(Matcher match, std::vector<Component*>& out, bool includeInactive) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;  // objects live on the game's thread only
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene scene_{};
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t componentsVersion_ = 0;  // bumped when a component is added or removed
    mutable std::uint32_t quietStayAt_[2] = {~0u, ~0u};
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return dynamic_cast<T*>(FindInChildren(&IsA<T>, includeInactive));
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    // Straight into `out`: a caller with room in it allocates nothing.
    VisitInChildren(
        [](Component* c, void* list) {
            if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(list)->push_back(t);
        },
        &out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    return dynamic_cast<T*>(FindInParent(&IsA<T>, includeInactive));
}

template <class T>
void GameObject::GetComponentsInParent(std::vector<T*>& out, bool includeInactive) const {
    std::vector<Component*> found;
    CollectInParent(&IsA<T>, found, includeInactive);
    for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    gameObject_->GetComponents<T>(out);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
