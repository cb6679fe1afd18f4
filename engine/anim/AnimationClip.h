#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationTrack.h"
#include "engine/scene/Fields.h"

namespace engine {

/// Tracks and events over `length` seconds; a looping clip starts over at its end.
///
///     {"name": "Spin", "length": 1, "loop": true,
///      "tracks": [{"path": "", "property": "rotation", "y": {"keys": [[0, 0], [1, 360]]}}],
///      "events": [{"time": 0.5, "function": "Halfway"}]}
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    static void Describe(Fields<AnimationClip>& f) {
        f("name", &AnimationClip::name)("length", &AnimationClip::length)("loop", &AnimationClip::loop);
        f("tracks", &AnimationClip::tracks)("events", &AnimationClip::events);
    }
};

}  // namespace engine
