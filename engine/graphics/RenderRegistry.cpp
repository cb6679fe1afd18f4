/*
 * Finds a world's registry among the world's systems: Of and For create it if needed, while Find
 * may return null.
 */
#include "engine/graphics/RenderRegistry.h"

#include "engine/scene/World.h"

namespace engine {

RenderRegistry& RenderRegistry::Of(World& world) { return world.EnsureSystem<RenderRegistry>(); }

RenderRegistry* RenderRegistry::Find(const World& world) { return world.System<RenderRegistry>(); }

RenderRegistry& RenderRegistry::For(const Object& member) { return Of(World::Of(member)); }

}  // namespace engine
