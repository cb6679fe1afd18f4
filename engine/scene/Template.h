#pragma once

#include "engine/scene/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

/// An object hierarchy kept asleep in the world's template scene, to be
/// copied with Instantiate.
class Template final : public Asset {
public:
    Template() = default;
    explicit Template(GameObject* root) : root_(root) {}
    GameObject* Root() const { return root_.Get(); }
    void SetRoot(GameObject* root) { root_ = root; }

private:
    Ref<GameObject> root_;
};

}  // namespace engine
