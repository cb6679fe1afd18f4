#pragma once

#include "engine/scene/ComponentList.h"

namespace engine {

class Camera;
class Light;
class LineRenderer;
class LODGroup;
class MeshRenderer;
class Object;
class World;

/// What a world has to draw: mesh renderers and LOD groups join when their
/// object becomes active and leave when it stops being active or they are
/// destroyed (their own `enabled` flag is read when drawing); lights and
/// cameras join while they are enabled and active. The renderer reads these
/// lists instead of walking the scenes. Owned by its world, made on first use.
class RenderRegistry {
public:
    /// The world's registry, made now when it has none.
    static RenderRegistry& Of(World& world);
    /// The world's registry, or null when nothing ever joined it.
    static RenderRegistry* Find(const World& world);
    /// The registry of the world that `member` lives in.
    static RenderRegistry& For(const Object& member);

    ComponentList<MeshRenderer> meshRenderers;
    ComponentList<LODGroup> lodGroups;
    ComponentList<Light> lights;
    ComponentList<Camera> cameras;
    ComponentList<LineRenderer> lineRenderers;
};

}  // namespace engine
