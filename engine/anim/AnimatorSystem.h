#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class AnimationPlayer;
class World;

/// Steps the world's enabled animators and legacy animations each frame
/// after the behaviours' Update. Lives as a hidden component of an object in
/// the world's persistent scene, so it goes away with the world.
class AnimatorSystem final : public Component, private WorldSystem {
public:
    AnimatorSystem() = default;
    ~AnimatorSystem() override;

    /// The world's system, made on first use.
    static AnimatorSystem& Of(World& world);

    void Add(AnimationPlayer& player);
    void Remove(AnimationPlayer& player);
    int PlayerCount() const;

private:
    void Update() override;

    World* world_ = nullptr;
    std::vector<AnimationPlayer*> players_;
    bool compact_ = false;
};

}  // namespace engine
