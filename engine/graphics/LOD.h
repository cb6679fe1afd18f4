#pragma once

#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

template <class T>
class Fields;
class MeshRenderer;

/// One level of a LODGroup: its renderers draw while the group covers at
/// least screenRelativeTransitionHeight of the screen height (and more than
/// the next level's height).
struct LOD {
    static void Describe(Fields<LOD>& f);

    float screenRelativeTransitionHeight = 0.0f;
    std::vector<Ref<MeshRenderer>> renderers;
};

}  // namespace engine
