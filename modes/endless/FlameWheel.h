#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class CarController;
namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

/// A burning ring on the car's expected flight path. Driving through it
/// scores the pass (through the level controller) and bursts it; a passed
/// ring hides 0.3 s later, a missed one once the car is 100 units past, and
/// either is then free for the road's ring pool again. A hidden ring stays
/// in the physics world: its trigger waits on the idle layer.
class FlameWheel : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FlameWheel>& f);

    // Authored.
    engine::Ref<engine::ParticleSystem> activeWheelEffect;
    engine::Ref<engine::ParticleSystem> explosionWheelEffect;
    engine::Ref<engine::Collider> trigger;
    float waitTime = 0.3f;

    // State.
    bool AlreadyTriggered = false;
    bool placeable = true;
    engine::Ref<CarController> playerCar;
    bool canBeMoved = true;
    bool inSpecialArea = false;

    /// Arms the ring where it stands: shown, burning, not yet passed, in use.
    void LockWheelOnSet();
    /// Frees and hides the ring when it lies strictly between `startX` and `endX`.
    void SetAsPlaceableIfPassed(float startX, float endX);
    /// Hidden: no look, no effects, the trigger on the idle layer.
    void Hide();
    bool IsShown() const { return shown_; }
    void SetWheel() { placeable = false; }
    bool IsPlaceable() const { return canBeMoved; }
    void SetCanBeMoved(bool state) { canBeMoved = state; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void FollowPlayerCar();
    void OnPlayerCarSet();
    void Show();

    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    int shownLayer_ = 0;
    bool shown_ = true;
    bool following_ = false;
    /// Seconds until a passed ring hides; below 0 when none is due.
    float hideIn_ = -1;
};
