#pragma once

#include <string>

#include "core/CarPart.h"

/// Texts of the part categories.
class CarPartMethods {
public:
    /// The display name; empty for a value outside the categories.
    static std::string GetName(CarPart part);
    /// The enumerator's name ("Spoiler"); empty for a value outside the categories.
    static std::string GetEnumName(CarPart part);
};
