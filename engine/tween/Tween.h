#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Ease.h"
#include "engine/scene/Ref.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;
class TweenManager;
struct TweenData;

/// A weak handle to a running tween. Once the tween has been killed (or has
/// completed and was killed automatically) the handle is inert: setters do
/// nothing and queries answer false. Copying a handle shares the tween.
class Tween {
public:
    Tween() = default;

    bool IsActive() const { return Data() != nullptr; }
    /// Active, not paused and not yet complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds since it began playing, its delay included.
    float Elapsed() const;
    /// One pass, or (with includeLoops) every pass and the delay; -1 for infinite loops.
    float Duration(bool includeLoops = true) const;

    /// Default OutQuad; a curve maps the fraction 0..1 of one pass to the eased fraction.
    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    /// -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// True: runs on unscaled time, so it goes on at time scale 0.
    Tween& SetUpdate(bool unscaled);
    /// The end value is an offset from the value the tween starts from.
    Tween& SetRelative(bool relative = true);
    /// Links the tween to an object: it stops silently once the object is
    /// destroyed, and KillTweensOf(object) finds it.
    Tween& SetTarget(const Object* target);
    /// False keeps a finished tween alive (paused at its end) for Restart.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    /// Stops it; with complete the target first jumps to the end and OnComplete runs.
    void Kill(bool complete = false);
    /// Jumps to the end of the last pass (OnComplete runs); an infinite tween ends its current pass.
    void Complete();
    void Pause();
    void Play();
    /// Back to the start values, delay included, and playing.
    void Restart();

    bool operator==(const Tween& other) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, std::uint32_t slot, std::uint32_t generation);

    TweenData* Data() const;
    TweenManager* Manager() const;

    Ref<TweenManager> manager_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
