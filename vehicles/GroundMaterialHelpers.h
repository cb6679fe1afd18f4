#pragma once

#include <string>
#include <string_view>

#include "vehicles/GroundMaterial.h"

/// Maps collider tags to ground materials and back.
class GroundMaterialHelpers {
public:
    /// Wood for "wood", Gravel for "gravel", Default for any other tag.
    static GroundMaterial GetGroundMaterialFromTag(std::string_view tag);
    /// The value's name in lower case: "default", "wood", "gravel".
    static std::string GetTag(GroundMaterial material);
};
