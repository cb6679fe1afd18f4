#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

float masterVolume = 1.0f;
bool paused = false;

}  // namespace

AudioListener* AudioListener::Main() { return Listeners().empty() ? nullptr : Listeners().front(); }

float AudioListener::volume() { return masterVolume; }
void AudioListener::SetVolume(float v) { masterVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return paused; }
void AudioListener::SetPause(bool p) { paused = p; }

void AudioListener::Reset() {
    masterVolume = 1.0f;
    paused = false;
}

void AudioListener::OnActivated() {
    if (registered_) return;
    Listeners().push_back(this);
    registered_ = true;
}

void AudioListener::OnDeactivated() {
    if (!registered_) return;
    auto& all = Listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    registered_ = false;
}

}  // namespace engine
