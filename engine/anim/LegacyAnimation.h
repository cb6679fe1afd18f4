#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/ClipBinding.h"
#include "engine/scene/Fields.h"

namespace engine {

/// Plays one of its named clips at a time, without states or parameters. A
/// looping clip plays until stopped; another stops at its last frame.
class LegacyAnimation final : public AnimationPlayer {
public:
    std::vector<AnimationClip> clips;
    /// Played when the component wakes, if playAutomatically; empty is the first clip.
    std::string defaultClip;
    bool playAutomatically = true;

    static void Describe(Fields<LegacyAnimation>& f) {
        f("clips", &LegacyAnimation::clips)("defaultClip", &LegacyAnimation::defaultClip);
        f("playAutomatically", &LegacyAnimation::playAutomatically);
    }

    /// Adds or replaces a clip by its name.
    void AddClip(AnimationClip clip);
    /// From the start; false when there is no clip of that name.
    bool Play(std::string_view name);
    /// Plays the default clip.
    bool Play();
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    /// Seconds into the playing clip.
    float Time() const { return time_; }

    void Step(float seconds) override;

protected:
    void Start() override;

private:
    int Find(std::string_view name) const;
    void EnsureBound();

    std::vector<ClipBinding> bindings_;
    bool bound_ = false;
    int playing_ = -1;
    float time_ = 0;
    bool fresh_ = false;
};

}  // namespace engine
