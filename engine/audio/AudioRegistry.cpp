/*
 * Looks up a member's world and asks that for the registry.
 */
#include "engine/audio/AudioRegistry.h"

#include "engine/scene/World.h"

namespace engine {

AudioRegistry& AudioRegistry::For(const Object& member) { return World::Of(member).EnsureSystem<AudioRegistry>(); }

}  // namespace engine
