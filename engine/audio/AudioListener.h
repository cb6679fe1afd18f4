#pragma once

#include "engine/scene/Component.h"

namespace engine {

class World;

/// The ears of the scene: 3D sources are attenuated by their distance to
/// the first active listener. The static volume and pause apply to all audio.
class AudioListener : public Component {
public:
    /// The first listener on an active object of a world, or null.
    static AudioListener* Main(World& world);
    /// That of the current world.
    static AudioListener* Main();

    static float volume();
    static void SetVolume(float volume);
    /// While paused, no source advances or sounds.
    static bool pause();
    static void SetPause(bool paused);
    /// Full volume, not paused.
    static void Reset();

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    int activePlace_ = -1;  ///< in the world's audio registry
};

}  // namespace engine
