/*
 * Fixed lookups between tags and ground materials; matching is exact and case-sensitive, so "Wood"
 * gives Default.
 */
#include "vehicles/GroundMaterialHelpers.h"

GroundMaterial GroundMaterialHelpers::GetGroundMaterialFromTag(std::string_view tag) {
    if (tag == "wood") return GroundMaterial::Wood;
    if (tag == "gravel") return GroundMaterial::Gravel;
    return GroundMaterial::Default;
}

std::string GroundMaterialHelpers::GetTag(GroundMaterial material) {
    switch (material) {
        case GroundMaterial::Wood:
            return "wood";
        case GroundMaterial::Gravel:
            return "gravel";
        case GroundMaterial::Default:
            break;
    }
    // Also the answer for a number outside the named values.
    return "default";
}
