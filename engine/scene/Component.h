#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentPool.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

/// Something attached to a game object. Engine components (bodies,
/// colliders, lights...) hook the activation calls below; game behaviour
/// derives from Behaviour instead.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    /// True once Awake (or OnActivated) has run.
    bool IsAwake() const { return awake_; }

    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { ComponentPool::Free(p, size); }

protected:
    Component() = default;

    /// The component was made on its object (added, loaded or copied), before any awake: a system
    /// that lists its active members keeps room for it here, so that joining later allocates nothing.
    virtual void OnAttached() {}
    /// The component is about to be freed, after its deactivation.
    virtual void OnDetached() {}
    /// The object became active in the hierarchy (after this component's first awake).
    virtual void OnActivated() {}
    /// The object stopped being active in the hierarchy, or the component is going away.
    virtual void OnDeactivated() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;  // the owner; components never outlive it
    bool awake_ = false;
    bool activated_ = false;
};

}  // namespace engine

// The template bodies above need the whole GameObject; they live at its end.
#include "engine/scene/GameObject.h"
