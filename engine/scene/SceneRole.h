#pragma once

namespace engine {

/// What a scene record is for. Template objects live in a scene that is
/// never loaded, so they never wake; persistent objects in one that is never
/// unloaded.
enum class SceneRole { Normal, Persistent, Templates };

}  // namespace engine
