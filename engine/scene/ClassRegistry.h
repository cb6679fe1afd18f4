#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/DataIssues.h"
#include "engine/scene/Fields.h"

namespace engine {

/// The table of classes that data files may name. Each module registers its
/// classes once at start (nothing is found by free text beyond this table).
class ClassRegistry {
public:
    /// Registers T under `name` (idempotent), with its Describe(Fields<T>&) if it has one.
    template <class T>
    static const ClassInfo& Register(std::string name);

    static const ClassInfo* Find(std::string_view name);
    /// Every registered class, in the order of registration.
    static std::vector<const ClassInfo*> All();
    static const ClassInfo* Find(std::type_index type);
    /// The class of an object or asset by its dynamic type, if registered.
    static const ClassInfo* Of(const Object& object);
    static const ClassInfo* Of(const Asset& asset);

private:
    static ClassInfo& Add(ClassInfo info);
};

template <class T>
const ClassInfo& ClassRegistry::Register(std::string name) {
    if (const ClassInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
    ClassInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        }
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        }
        info.fromAsset = [](Asset* a) -> void* { return dynamic_cast<T*>(a); };
    }
    if constexpr (requires(Fields<T> & f) { T::Describe(f); }) {
        Fields<T> fields(info.fields, &info.methods);
        T::Describe(fields);
    }
    if constexpr (requires(const T& self, DataIssues& issues) { T::CheckData(self, issues); }) {
        info.checkData = [](const void* self, DataIssues& issues) {
            T::CheckData(*static_cast<const T*>(self), issues);
        };
    }
    if constexpr (requires { T::Limits; }) {
        info.limits.assign(std::begin(T::Limits), std::end(T::Limits));
    }
    return Add(std::move(info));
}

}  // namespace engine
