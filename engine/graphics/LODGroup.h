#pragma once

#include <vector>

#include "engine/graphics/LOD.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;
class Camera;

/// Picks which of its renderers draw by how large the group looks: levels
/// go from the most detailed (largest transition height) to the least; below
/// the last level's height nothing of the group draws. Renderers in no
/// level are not affected.
class LODGroup final : public Component {
public:
    static void Describe(Fields<LODGroup>& f);

    std::vector<LOD> lods;
    /// World size of the group (its largest extent); 0 takes it from the
    /// bounds of the renderers of the first level.
    float size = 0.0f;
    bool enabled = true;

    void SetLODs(std::vector<LOD> levels) { lods = std::move(levels); }
    int LodCount() const { return static_cast<int>(lods.size()); }

    /// The fraction of the screen height that an object of `worldSize` at
    /// `distance` covers, seen through a vertical field of view in degrees
    /// (or an orthographic view `orthographicSize` high).
    static float RelativeHeight(float worldSize, float distance, float fieldOfView, bool orthographic,
                                float orthographicSize);
    /// The level that draws at that relative height; -1 when the group is culled.
    int LevelFor(float relativeHeight) const;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    int drawPlace_ = -1;  ///< in the world's render registry
};

}  // namespace engine
