#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "modes/endless/EndlessRandom.h"

class EndlessRoadGapManager;
namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

/// The plank on every piece of the endless road. Its stretch gives it a
/// countdown when the car enters the stretch; when the countdown runs out it
/// either breaks and falls, tumbling, or (drawn as a standing plank) stays a
/// while; either way it ends, and the road recycles its piece.
///
/// A piece never leaves the physics world: an idle piece is hidden, parked
/// far below the road and its boxes are moved to the idle layer, which
/// collides with nothing. Its root is never scaled either: the look takes
/// the piece's scale, and the plank carries one box for a piece on an arc
/// and one (twice as long) for a piece on a line, switching between them by
/// layer, because a collider whose scale changes has its shape rebuilt.
class EndlessPlank : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessPlank>& f);

    /// Collides with nothing; idle and unused boxes and hidden triggers go on it.
    static constexpr int IdleLayer = 31;
    /// How deep idle pieces wait, and how far below its piece an unused box waits.
    static constexpr float ParkDepth = 10000;

    // Authored.
    engine::Ref<engine::Transform> look;
    engine::Ref<engine::BoxCollider> box;
    engine::Ref<engine::BoxCollider> lineBox;
    engine::Ref<engine::ParticleSystem> dustParticles;
    float fallingTime = 5;
    float breakStartBeforeDrop = 0.8f;
    float chanceForslowBreak = 0.2f;

    // State.
    float dropTime = 0;
    float timer = 0;
    float fallspeedTimer = -0.2f;
    float droppingTimer = -0.2f;
    bool dropping = false;
    bool allDrop = false;
    bool startCountdown = false;
    bool fullyDropped = false;
    bool notDropping = false;
    bool slowBreak = false;
    /// The break (or slow break) has started: the dust shows.
    bool breaking = false;

    /// Gives the plank its scale for a kind (`kindScale`, the template's
    /// scales) once, when its piece is made: the boxes keep it for good.
    void SetKindScale(const engine::Vector3& kindScale);
    /// The piece lies on a line (twice as long) or on an arc.
    void SetOnLine(bool line);
    bool IsOnLine() const { return onLine_; }
    /// Shows the piece on the road, with the box of its lie on the platform layer.
    void Show();
    /// Hides the piece and parks it at `at`'s x and z, far below the road.
    void Park(const engine::Vector3& at);
    bool IsShown() const { return shown_; }

    /// The countdown: `time` s, then the plank collapses, unless a draw above `dropChance` makes it a standing one.
    void SetCountdown(float time, float dropChance);
    /// The stretch orders every plank down.
    void Drop();
    /// Back to rest when the plank joins a stretch (`owner`).
    void ResetMovings();
    /// The plank has finished: inactive, waiting to be recycled.
    void DropEnded();

    /// The stretch the plank was last given to.
    void SetOwner(EndlessRoadGapManager* owner);
    bool IsOwnedBy(const EndlessRoadGapManager* stretch) const;

protected:
    void Awake() override;
    void Update() override;

private:
    EndlessRandom& Draws();
    void SetLayerOf(engine::BoxCollider* collider, int layer);
    void PlaceBoxes();
    void SetDust(bool on);

    engine::Vector3 kindScale_ = engine::Vector3::one();
    engine::Vector3 lookScale_ = engine::Vector3::one();
    bool onLine_ = false;
    bool shown_ = true;
    engine::Ref<EndlessRoadGapManager> owner_;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    /// Draws of a plank that no road made (tests, tools).
    EndlessRandom ownDraws_;
};
