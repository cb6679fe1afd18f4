#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/FieldLimit.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

class Component;
class Object;
class Asset;
class DataIssues;

/// What the engine knows of a registered component or settings-asset class:
/// its saved name, how to make one, its saved fields and its callable methods.
struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> createComponent;  ///< components only
    std::function<std::shared_ptr<Asset>()> createAsset;          ///< settings assets only
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;
    /// The ranges its numbers must lie in when read from data (the class's Limits table).
    std::vector<FieldLimit> limits;
    /// The object or asset as the class's own pointer (for fields and methods), or null.
    void* (*fromObject)(Object*) = nullptr;
    void* (*fromAsset)(Asset*) = nullptr;
    /// The class's check of a read object's fields taken together (its CheckData), or null.
    void (*checkData)(const void* self, DataIssues& issues) = nullptr;

    const FieldDesc* FindField(std::string_view fieldName) const;
    const MethodDesc* FindMethod(std::string_view methodName) const;
};

}  // namespace engine
