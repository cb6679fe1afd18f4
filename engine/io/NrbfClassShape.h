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
        /// For Primitive (and, later, PrimitiveArray) members.
        NrbfPrimitiveType primitive = NrbfPrimitiveType::None;

        bool operator==(const Member&) const = default;
    };

    static Member String(std::string name) { return {std::move(name), NrbfBinaryType::String}; }
    static Member StringArray(std::string name) { return {std::move(name), NrbfBinaryType::StringArray}; }
    static Member Primitive(std::string name, NrbfPrimitiveType type) {
        return {std::move(name), NrbfBinaryType::Primitive, type};
    }

    std::string name;
    std::vector<Member> members;

    bool operator==(const NrbfClassShape&) const = default;
};

}  // namespace engine
