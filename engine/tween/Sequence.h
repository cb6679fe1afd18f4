#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

/// A tween made of other tweens and callbacks placed on one timeline. Tweens
/// added to it stop running on their own and play as part of it; their own
/// delays and finite loops count in its timeline. Callbacks fire when the
/// timeline passes their time going forwards (a yoyo's backward pass fires none).
class Sequence : public Tween {
public:
    Sequence() = default;

    /// At the end of the timeline.
    Sequence& Append(Tween tween);
    /// At the same time as the last appended (or joined) tween.
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    /// Moves everything already placed later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

    /// Default Linear for sequences; eases the whole timeline.
    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Chain(Tween::SetLoops(loops, type)); }
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetUpdate(bool unscaled) { return Chain(Tween::SetUpdate(unscaled)); }

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, std::uint32_t slot, std::uint32_t generation) : Tween(manager, slot, generation) {}
    Sequence& Chain(Tween&) { return *this; }
    Sequence& Place(float at, Tween tween, bool moveEnd);
};

}  // namespace engine
