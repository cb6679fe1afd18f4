/*
 * Plays one clip at a time at full weight. Play selects a clip by index and shows its first frame
 * at once; Step then advances the time, applies the pose and fires the events passed. Bindings run
 * parallel to the clips and point into them, so EnsureBound rebuilds them all when the list
 * changes size or AddClip clears the flag.
 */
#include "engine/anim/LegacyAnimation.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"

namespace engine {

int LegacyAnimation::Find(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void LegacyAnimation::EnsureBound() {
    // Bound on first use, so that the clips may be filled in first (by a loader or code).
    if (bound_ && bindings_.size() == clips.size()) return;
    bindings_.clear();
    bindings_.resize(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) bindings_[i].Bind(clips[i], gameObject());
    bound_ = true;
}

void LegacyAnimation::AddClip(AnimationClip clip) {
    const std::string name = clip.name;
    playing_ = -1;
    // Replacing a clip leaves the count unchanged, which the size check in EnsureBound would miss.
    bound_ = false;
    if (const int i = Find(name); i >= 0) {
        clips[static_cast<std::size_t>(i)] = std::move(clip);
    } else {
        clips.push_back(std::move(clip));
    }
}

void LegacyAnimation::Start() {
    if (playAutomatically && playing_ < 0) Play();
}

bool LegacyAnimation::Play() {
    if (clips.empty()) return false;
    return defaultClip.empty() ? Play(clips.front().name) : Play(defaultClip);
}

bool LegacyAnimation::Play(std::string_view name) {
    EnsureBound();
    const int i = Find(name);
    if (i < 0) return false;
    playing_ = i;
    time_ = 0;
    fresh_ = true;
    bindings_[static_cast<std::size_t>(i)].Apply(0, 1.0f);
    return true;
}

void LegacyAnimation::Stop() { playing_ = -1; }

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips[static_cast<std::size_t>(playing_)].name == name;
}

void LegacyAnimation::Step(float seconds) {
    if (playing_ < 0) return;
    EnsureBound();
    // The clip list may have shrunk since Play, leaving the index past the rebuilt bindings.
    if (playing_ < 0 || static_cast<std::size_t>(playing_) >= bindings_.size()) return;
    const int clip = playing_;
    const AnimationClip& c = clips[static_cast<std::size_t>(clip)];
    // FireEvents excludes its start, so the first step begins just below 0 to include events at
    // time 0.
    const float from = fresh_ ? std::nextafter(time_, -std::numeric_limits<float>::infinity()) : time_;
    fresh_ = false;
    time_ += seconds;
    const bool ended = !c.loop && time_ >= c.length;
    if (ended) time_ = c.length;
    const ClipBinding& binding = bindings_[static_cast<std::size_t>(clip)];
    binding.Apply(time_, 1.0f);
    binding.FireEvents(from, time_);
    // An event's method may have started another clip, which must keep playing.
    if (ended && playing_ == clip) playing_ = -1;
}

}  // namespace engine
