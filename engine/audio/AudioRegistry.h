#pragma once

#include "engine/scene/ComponentList.h"

namespace engine {

class AudioListener;
class AudioSource;
class Object;
class World;

/// The sound sources and listeners on a world's active objects, in
/// activation order; the audio system plays from these. Owned by its world,
/// made on first use.
class AudioRegistry {
public:
    /// The registry of the world that `member` lives in.
    static AudioRegistry& For(const Object& member);

    ComponentList<AudioSource> sources;
    ComponentList<AudioListener> listeners;
};

}  // namespace engine
