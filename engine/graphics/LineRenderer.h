#pragma once

#include <vector>

#include "engine/graphics/Material.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

/// A line through a row of world points, drawn as a flat strip facing the
/// camera. Data only; headless nothing draws it.
class LineRenderer final : public Component {
public:
    static void Describe(Fields<LineRenderer>& f);

    std::vector<AssetRef<Material>> sharedMaterials;
    std::vector<Vector3> positions;
    float widthMultiplier = 0.2f;
    bool enabled = true;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
    void SetPosition(int index, const Vector3& p) {
        if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < PositionCount() ? positions[static_cast<std::size_t>(index)] : Vector3::zero();
    }

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    int drawPlace_ = -1;  ///< in the world's render registry
};

}  // namespace engine
