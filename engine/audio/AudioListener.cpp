/*
 * Keeps the volume and pause shared by all worlds, and enters active listeners in their own
 * world's registry, where Main looks them up.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioRegistry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

float masterVolume = 1.0f;
bool paused = false;

}  // namespace

AudioListener* AudioListener::Main(World& world) {
    // Null entries in the list are skipped.
    for (AudioListener* listener : world.EnsureSystem<AudioRegistry>().listeners.Items())
        if (listener) return listener;
    return nullptr;
}

AudioListener* AudioListener::Main() {
    World* world = World::TryCurrent();
    return world ? Main(*world) : nullptr;
}

float AudioListener::volume() { return masterVolume; }
// Values outside 0 to 1 are clamped, so 1.5 is stored as 1.
void AudioListener::SetVolume(float v) { masterVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return paused; }
void AudioListener::SetPause(bool p) { paused = p; }

// Both settings outlive any world, so they persist until set again or reset here.
void AudioListener::Reset() {
    masterVolume = 1.0f;
    paused = false;
}

void AudioListener::OnActivated() { AudioRegistry::For(*this).listeners.Add(*this, activePlace_); }

void AudioListener::OnDeactivated() { AudioRegistry::For(*this).listeners.Remove(*this, activePlace_); }

}  // namespace engine
