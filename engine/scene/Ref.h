#pragma once

#include <type_traits>

#include "engine/runtime/Assert.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectId.h"

namespace engine {

namespace detail {
/// Looks an id up in the world that made it; none when the object was
/// destroyed or that world has ended.
Object* ResolveObject(ObjectId id);
}  // namespace detail

/// A weak reference to a game object or component. It reads as none once the
/// target has been destroyed or its world has ended; it never keeps the
/// target alive. Debug builds check that what it resolves to is a T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    /// The target, or nullptr once it is gone.
    T* Get() const {
        if (id_.IsNone()) return nullptr;
        Object* target = detail::ResolveObject(id_);
        SIDESTUNT_ASSERT(!target || dynamic_cast<T*>(target), "a reference resolves to an object of another type");
        return static_cast<T*>(target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { id_ = {}; }
    ObjectId Id() const { return id_; }
    /// Points at an id directly; used when loading and copying saved fields.
    void SetId(ObjectId id) { id_ = id; }
    ObjectId& IdStorage() { return id_; }

private:
    ObjectId id_{};
};

}  // namespace engine
