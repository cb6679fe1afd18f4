#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/ObjectId.h"

namespace engine {

class Object;
class Asset;
struct FieldDesc;
struct MethodDesc;

/// What a saved field holds, for loaders, copies and the validator.
enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Curve,
    ObjectRef,     ///< Ref<T> to a game object or component, saved by local id
    AssetRef,      ///< AssetRef<T>, saved by resource path
    CallbackList,  ///< designer-wired calls
    Array,         ///< std::vector<E>
    Struct,        ///< a plain record with its own field list
};

/// Run-time description of one saved value type. Made once per C++ type by
/// TypeOf<V>(); everything is reached through the function pointers so that
/// loaders need not be templates.
struct TypeDesc {
    FieldKind kind;
    std::string name;
    void (*copy)(void* dst, const void* src) = nullptr;

    // Enum: read and write the underlying value.
    std::int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, std::int64_t) = nullptr;

    // Array: element type and storage access.
    const TypeDesc* element = nullptr;
    std::size_t (*count)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;

    // Struct: its fields.
    const std::vector<FieldDesc>* fields = nullptr;

    // ObjectRef: the id inside the reference, and whether an object fits it.
    ObjectId* (*refId)(void*) = nullptr;
    bool (*accepts)(const Object*) = nullptr;

    // AssetRef: the path and the resolved asset inside the reference, and
    // whether a loaded asset fits it.
    std::string* (*assetPath)(void*) = nullptr;
    void (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;
    bool (*acceptsAsset)(const Asset*) = nullptr;
    std::type_index assetType = typeid(void);
};

/// One saved field of a component, asset or record.
struct FieldDesc {
    std::string name;
    const TypeDesc* type;
    std::function<void*(void*)> access;  ///< owner -> field storage
};

/// The argument a designer-wired call passes.
enum class ArgumentKind { None, Bool, Int, Float, String, Object };

struct CallArgument {
    ArgumentKind kind = ArgumentKind::None;
    bool boolValue = false;
    std::int64_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    ObjectId objectValue{};
};

/// A method that callback lists and animation events may call by name. The
/// call takes the target as its class's own pointer (ClassInfo::fromObject).
struct MethodDesc {
    std::string name;
    ArgumentKind argument;
    std::function<void(void*, const CallArgument&)> call;
};

}  // namespace engine
