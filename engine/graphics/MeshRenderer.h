#pragma once

#include <vector>

#include "engine/graphics/Material.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

/// Draws its object's mesh filter, once with each material. Data only;
/// headless nothing draws it. Static renderers promise not to move: the
/// renderer merges those of one material into one batch (and rebuilds the
/// batch when one moves after all).
class MeshRenderer final : public Component {
public:
    static void Describe(Fields<MeshRenderer>& f);

    std::vector<AssetRef<Material>> sharedMaterials;
    bool enabled = true;
    bool castShadows = true;
    bool receiveShadows = true;
    bool isStatic = false;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    int drawPlace_ = -1;  ///< in the world's render registry
};

}  // namespace engine
