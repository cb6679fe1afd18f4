#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// The ears of the scene: 3D sources are attenuated by their distance to
/// the first active listener. The static volume and pause apply to all audio.
class AudioListener : public Component {
public:
    /// The first listener on an active object, or null.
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
    bool registered_ = false;
};

}  // namespace engine
