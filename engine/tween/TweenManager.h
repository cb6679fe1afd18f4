#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/WorldSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenData.h"

namespace engine {

class World;

/// Runs every tween of one world, each frame after the behaviours' Update,
/// on scaled or unscaled time per tween. It lives as a hidden component of an
/// object in the world's persistent scene, so it goes away with the world.
/// Slots are reused, so steady frames allocate nothing.
class TweenManager final : public Component, private WorldSystem {
public:
    TweenManager();
    ~TweenManager() override;

    /// The world's manager, made on first use.
    static TweenManager& Of(World& world);
    static TweenManager& Current();

    /// A tween of `dims` float channels (1 to 4) from their value when it starts to `end`.
    Tween CreateValue(int dims, std::function<void(float*)> get, std::function<void(const float*)> set,
                      const float* end, float duration);
    /// A tween of a position along waypoints, from the position it starts at.
    Tween CreatePath(std::function<void(float*)> get, std::function<void(const float*)> set,
                     std::vector<Vector3> waypoints, float duration, PathType type);
    Sequence CreateSequence();

    /// Kills the running tweens linked to `target` (or to a component of it
    /// when it is a game object); returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    /// Live tweens running on their own (not inside a sequence).
    int RunningCount() const;

    // Used by the handles.
    TweenData* Resolve(std::uint32_t slot, std::uint32_t generation);
    void Kill(std::uint32_t slot, bool complete);
    void Complete(std::uint32_t slot);
    void Restart(std::uint32_t slot);
    /// Moves a tween under a sequence; false when it cannot go there.
    bool Adopt(std::uint32_t sequence, std::uint32_t child);

private:
    void Update() override;

    std::uint32_t Allocate(TweenData::Kind kind);
    void Release(std::uint32_t slot, bool fireKill);
    /// Plays forward to `time` with callbacks.
    void Advance(std::uint32_t slot, float time);
    /// Jumps to `time` without callbacks (rewinds, backward passes).
    void Seek(std::uint32_t slot, float time);
    void Render(std::uint32_t slot, int pass, float fraction, bool fire);
    /// Back to the start values, without callbacks.
    void Rewind(std::uint32_t slot);
    void Begin(TweenData& d);
    void RenderSequence(std::uint32_t slot, float position, bool fire);
    /// Calls one of a tween's callbacks; slots freed meanwhile are recycled only afterwards.
    void Fire(std::uint32_t slot, std::function<void()> TweenData::*callback);
    void FlushFreed();
    static void EvaluatePath(const TweenData& d, float fraction, float* out);
    bool TargetGone(const TweenData& d) const;
    bool Matches(const TweenData& d, const Object* target) const;

    World* world_ = nullptr;
    std::vector<std::unique_ptr<TweenData>> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> freed_;  ///< released while a callback or the update ran
    struct Root {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    std::vector<Root> roots_;
    int busy_ = 0;
};

}  // namespace engine
