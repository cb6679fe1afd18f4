#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/PathType.h"

namespace engine {

/// The state of one tween or sequence, kept in a reused slot of the
/// TweenManager. Handles reach it by slot and generation only.
struct TweenData {
    enum class Kind { Value, Sequence };
    /// One entry of a sequence's timeline: a nested tween or a callback.
    struct Element {
        float at = 0;
        std::uint32_t child = 0;  ///< slot of a nested tween when callback is empty
        std::function<void()> callback;
    };

    Kind kind = Kind::Value;
    std::uint32_t generation = 1;
    bool alive = false;
    std::uint32_t parent = UINT32_MAX;  ///< owning sequence's slot, or none

    // Settings.
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool useCurve = false;
    AnimationCurve curve;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    Ref<Object> target;  ///< weak; none when not linked

    // Play state.
    bool playing = true;
    bool started = false;
    bool completed = false;
    int completedLoops = 0;
    float time = 0;  ///< since play began, delay included

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Value tweens: up to four channels read and written through the accessors.
    int dims = 1;
    float endInput[4] = {};
    float start[4] = {};
    float end[4] = {};
    std::function<void(float*)> get;
    std::function<void(const float*)> set;
    // Path tweens (dims 3): the waypoints; the start point is put in front when the tween starts.
    PathType pathType = PathType::Linear;
    std::vector<Vector3> waypoints;
    std::vector<Vector3> path;
    std::vector<float> pathLengths;  ///< cumulative, for constant speed on linear paths

    // Sequences.
    std::vector<Element> elements;
    float lastAppendAt = 0;
    float lastPosition = -1;  ///< sequence position already rendered this pass; -1 before any

    /// Duration of one pass times the passes, delay included (a nested infinite tween counts once).
    float FullDuration() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

}  // namespace engine
