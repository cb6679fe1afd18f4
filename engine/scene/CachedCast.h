#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// dynamic_cast<T*>(object) for paths run many times a step (contact events,
/// collider upkeep). For each most-derived type the answer is worked out once
/// by dynamic_cast and kept, keyed by the type's std::type_info, as the offset
/// from `From` to `T`, which a given most-derived type fixes. A type whose
/// type_info exists twice (two modules) only takes two entries.
template <class T, class From>
T* CachedCast(From* object) {
    static_assert(std::is_polymorphic_v<From>, "a cast through the object's dynamic type");
    if (!object) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    static constexpr std::size_t kSlots = 256;
    thread_local std::array<Entry, kSlots> cache{};
    const std::type_info* type = &typeid(*object);
    Entry& entry = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    if (entry.type != type) {
        T* cast = dynamic_cast<T*>(object);
        entry.type = type;
        entry.is = cast != nullptr;
        entry.offset = cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(object) : 0;
        return cast;
    }
    return entry.is ? reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + entry.offset) : nullptr;
}

}  // namespace engine
