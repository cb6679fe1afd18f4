/*
 * Measures how large a group looks and picks the detail level for that size. RelativeHeight turns
 * size and distance into a fraction of the screen height, which LevelFor compares with the levels'
 * thresholds. The hooks keep the group in the render registry while it is active.
 */
#include "engine/graphics/LODGroup.h"

#include <cmath>

#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"

namespace engine {

void LOD::Describe(Fields<LOD>& f) {
    f("screenRelativeTransitionHeight", &LOD::screenRelativeTransitionHeight);
    f("renderers", &LOD::renderers);
}

void LODGroup::Describe(Fields<LODGroup>& f) {
    f("lods", &LODGroup::lods);
    f("size", &LODGroup::size);
    f("enabled", &LODGroup::enabled);
}

float LODGroup::RelativeHeight(float worldSize, float distance, float fieldOfView, bool orthographic,
                               float orthographicSize) {
    if (orthographic) return orthographicSize > 0.0f ? worldSize / (2.0f * orthographicSize) : 1.0f;
    const float halfTan = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A group at or behind the viewpoint counts as filling the screen, which also avoids dividing
    // by zero.
    if (distance <= 0.0f || halfTan <= 0.0f) return 1.0f;
    return worldSize / (2.0f * distance * halfTan);
}

void LODGroup::OnAttached() { RenderRegistry::For(*this).lodGroups.Expect(); }

void LODGroup::OnDetached() { RenderRegistry::For(*this).lodGroups.Forget(); }

void LODGroup::OnActivated() { RenderRegistry::For(*this).lodGroups.Add(*this, drawPlace_); }

void LODGroup::OnDeactivated() { RenderRegistry::For(*this).lodGroups.Remove(*this, drawPlace_); }

// The first match wins, so levels must be sorted by falling height: with 0.5 and 0.1, a height of
// 0.3 gives level 1 and 0.05 gives -1.
int LODGroup::LevelFor(float relativeHeight) const {
    for (std::size_t i = 0; i < lods.size(); ++i)
        if (relativeHeight >= lods[i].screenRelativeTransitionHeight) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
