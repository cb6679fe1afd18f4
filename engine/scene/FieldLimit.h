#pragma once

#include <string_view>

namespace engine {

/// The range a number of a data file must lie in, for a class's saved field.
/// A class that feeds its numbers to physics, meshes or allocations lists
/// them in one table, checked when a scene, template or settings file is
/// read, before any value reaches the object:
///
///     static constexpr engine::FieldLimit Limits[] = {
///         {"mass", 1e-3, 1e5},
///         {"RampParams.Length", 0, 5000},  // a member of a struct field
///     };
///
/// The value may be a number, or a list or struct of numbers (a vector, a
/// list of counts), each of which must lie in [min, max].
struct FieldLimit {
    std::string_view field;  ///< the field's name; '.' steps into a struct field
    double min;
    double max;
};

}  // namespace engine
