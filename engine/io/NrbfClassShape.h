#pragma once

#include <string>
#include <vector>

#include "engine/io/NrbfFormat.h"

namespace engine {

/// A class as the binary format describes it: its name and its members with
/// their types, in order. The writer writes it as the class record; the
/// reader refuses a class record that differs from the shape it expects.
struct NrbfClassShape {
    struct Member {
        std::string name;
        NrbfBinaryType type = NrbfBinaryType::String;
        /// For Primitive and PrimitiveArray members.
        NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
        /// For Class members: the class, or "Element[]" for an array of a class.
        std::string className{};

        bool operator==(const Member&) const = default;
    };

    static Member String(std::string name) { return {std::move(name), NrbfBinaryType::String}; }
    static Member StringArray(std::string name) { return {std::move(name), NrbfBinaryType::StringArray}; }
    static Member Primitive(std::string name, NrbfPrimitiveType type) {
        return {std::move(name), NrbfBinaryType::Primitive, type};
    }
    static Member PrimitiveArray(std::string name, NrbfPrimitiveType type) {
        return {std::move(name), NrbfBinaryType::PrimitiveArray, type};
    }
    /// A member holding an instance of a class of the stream's library, or an
    /// array of them when `className` ends in "[]".
    static Member Class(std::string name, std::string className) {
        return {std::move(name), NrbfBinaryType::Class, NrbfPrimitiveType::None, std::move(className)};
    }

    std::string name;
    std::vector<Member> members;
    /// A value type (a struct or an enumeration): written inline in the
    /// member that holds it rather than as a referenced object of its own.
    bool valueType = false;

    bool operator==(const NrbfClassShape&) const = default;
};

}  // namespace engine
