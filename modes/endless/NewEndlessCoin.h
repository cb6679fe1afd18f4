#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class CarController;
namespace engine {
class Collider;
class GameObject;
}  // namespace engine

/// A coin of the endless road. Driving through it counts it for the run,
/// once; it then rises for a second and vanishes. A coin the car passes
/// without taking hides itself once the car is 100 units away, unless it
/// belongs to a hand-made piece. Its spin is per frame, like its rise.
class NewEndlessCoin : public engine::Behaviour {
public:
    static void Describe(engine::Fields<NewEndlessCoin>& f);

    static constexpr float RiseSeconds = 1;

    // Authored.
    engine::Ref<engine::GameObject> Quad;
    float xAngle = 0;
    float yAngle = 0;
    float zAngle = 0;
    float animationStep = 1;
    engine::Ref<engine::GameObject> collectParticles;
    bool handcraftedPiece = false;

    // State.
    bool haveIBeenTriggered = false;
    bool passedBy = false;
    bool collected = false;
    engine::Vector3 animationTarget;
    engine::Vector3 startScale = engine::Vector3::one();
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<CarController> playerCar;

    /// Standing again, not taken.
    void ResetCoin();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Finish();

    float riseLeft_ = -1;
};
