#pragma once

#include <vector>

#include "engine/graphics/Material.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

/// Draws its object's mesh filter: sub-mesh i with material i (the last
/// material for the rest). Data only; headless nothing draws it.
class MeshRenderer final : public Component {
public:
    static void Describe(Fields<MeshRenderer>& f);

    std::vector<AssetRef<Material>> sharedMaterials;
    bool enabled = true;
    bool castShadows = true;
    bool receiveShadows = true;
};

}  // namespace engine
