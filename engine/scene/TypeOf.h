/*
 * Builds the run-time description of a saved value type from its C++ type at compile time. TypeOf
 * holds one static TypeDesc for a type and fills it on first use through MakeType, which picks a
 * branch by type and sets just the function pointers that kind needs. Arrays call back into TypeOf
 * for their element, and records run their own Describe to collect fields, so nested types are
 * described from the inside out. Callers work on void pointers, so each must point to a live value
 * of exactly the described type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Asset.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

// Declared only; its definition must be visible wherever TypeOf is first used for a record, since
// MakeType constructs one.
template <class T>
class Fields;

// Declared ahead because MakeType calls it for array elements while its own body calls MakeType.
template <class V>
const TypeDesc& TypeOf();

namespace detail {

template <class V>
void CopyValue(void* dst, const void* src) {
    *static_cast<V*>(dst) = *static_cast<const V*>(src);
}

// Sets the parts common to every kind; the other pointers stay null, so check the kind before
// calling through one.
template <class V>
TypeDesc Plain(FieldKind kind, const char* name) {
    TypeDesc d{kind, name};
    d.copy = &CopyValue<V>;
    return d;
}

// These traits answer false by default; the specialisations also expose the inner type that
// MakeType needs.
template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};

template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class V>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Target = T;
};

template <class V>
concept Described = requires(Fields<V>& f) {
    V::Describe(f);
};

// Order matters: bool and std::int64_t are integral too, so they must be tested before the general
// integer branch, which would call a bool an Int and reject a 64-bit value.
template <class V>
TypeDesc MakeType() {
    if constexpr (std::is_same_v<V, bool>) {
        return Plain<V>(FieldKind::Bool, "bool");
    } else if constexpr (std::is_enum_v<V>) {
        TypeDesc d = Plain<V>(FieldKind::Enum, "enum");
        d.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const V*>(p)); };
        d.setInt = [](void* p, std::int64_t v) { *static_cast<V*>(p) = static_cast<V>(v); };
        return d;
    } else if constexpr (std::is_same_v<V, std::int64_t>) {
        return Plain<V>(FieldKind::Int64, "int64");
    } else if constexpr (std::is_integral_v<V>) {
        static_assert(sizeof(V) <= sizeof(int), "use std::int64_t for wide integers");
        TypeDesc d = Plain<V>(FieldKind::Int, "int");
        d.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const V*>(p)); };
        // Narrows without a range check: 300 stored into a std::uint8_t field becomes 44.
        d.setInt = [](void* p, std::int64_t v) { *static_cast<V*>(p) = static_cast<V>(v); };
        return d;
    } else if constexpr (std::is_same_v<V, float>) {
        return Plain<V>(FieldKind::Float, "float");
    } else if constexpr (std::is_same_v<V, double>) {
        return Plain<V>(FieldKind::Double, "double");
    } else if constexpr (std::is_same_v<V, std::string>) {
        return Plain<V>(FieldKind::String, "string");
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return Plain<V>(FieldKind::Vector2, "Vector2");
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return Plain<V>(FieldKind::Vector3, "Vector3");
    } else if constexpr (std::is_same_v<V, Vector4>) {
        return Plain<V>(FieldKind::Vector4, "Vector4");
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        return Plain<V>(FieldKind::Quaternion, "Quaternion");
    } else if constexpr (std::is_same_v<V, Color>) {
        return Plain<V>(FieldKind::Color, "Color");
    } else if constexpr (std::is_same_v<V, Rect>) {
        return Plain<V>(FieldKind::Rect, "Rect");
    } else if constexpr (std::is_same_v<V, AnimationCurve>) {
        return Plain<V>(FieldKind::Curve, "AnimationCurve");
    } else if constexpr (std::is_same_v<V, CallbackList>) {
        return Plain<V>(FieldKind::CallbackList, "CallbackList");
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        TypeDesc d = Plain<V>(FieldKind::ObjectRef, "Ref");
        d.refId = [](void* p) { return &static_cast<V*>(p)->IdStorage(); };
        // Null fits any reference, and so does an object of a class derived from T.
        d.accepts = [](const Object* o) { return o == nullptr || dynamic_cast<const T*>(o) != nullptr; };
        return d;
    } else if constexpr (IsAssetRef<V>::value) {
        using T = typename IsAssetRef<V>::Target;
        TypeDesc d = Plain<V>(FieldKind::AssetRef, "AssetRef");
        d.assetPath = [](void* p) { return &static_cast<V*>(p)->MutablePath(); };
        d.setAsset = [](void* p, std::shared_ptr<Asset> a) {
            // An asset of another class casts to null, so the reference is then set to null;
            // acceptsAsset can tell beforehand.
            static_cast<V*>(p)->Set(std::dynamic_pointer_cast<T>(std::move(a)));
        };
        d.acceptsAsset = [](const Asset* a) { return a == nullptr || dynamic_cast<const T*>(a) != nullptr; };
        d.assetType = typeid(T);
        return d;
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements");
        TypeDesc d = Plain<V>(FieldKind::Array, "array");
        d.element = &TypeOf<E>();
        d.count = [](const void* p) { return static_cast<const V*>(p)->size(); };
        d.resize = [](void* p, std::size_t n) { static_cast<V*>(p)->resize(n); };
        // The index is not checked, and a resize may move the storage, so fetch element pointers
        // again afterwards.
        d.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
        return d;
    } else if constexpr (Described<V>) {
        // Static because the returned description keeps a pointer to this list.
        static std::vector<FieldDesc> fields;
        if (fields.empty()) {
            Fields<V> f(fields, nullptr);
            V::Describe(f);
        }
        TypeDesc d = Plain<V>(FieldKind::Struct, "struct");
        d.fields = &fields;
        return d;
    } else {
        // The condition depends on V so that it fails only when this branch is instantiated.
        static_assert(sizeof(V) == 0, "this type cannot be a saved field");
    }
}

}  // namespace detail

/// The description of a saved value type; one per C++ type.
template <class V>
const TypeDesc& TypeOf() {
    // Initialised once, so its address stays valid for the array descriptions that point to it.
    static const TypeDesc desc = detail::MakeType<V>();
    return desc;
}

}  // namespace engine
