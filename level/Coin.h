#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

/// A spinning coin. Once triggered it rises faster and faster and hides
/// itself after a fixed number of frames (the pickup animation).
class Coin : public engine::Behaviour {
public:
    static void Describe(engine::Fields<Coin>& f) {
        f("Quad", &Coin::Quad);
        f("xAngle", &Coin::xAngle);
        f("yAngle", &Coin::yAngle);
        f("zAngle", &Coin::zAngle);
    }

    /// The pickup visual, shown when the coin is collected.
    engine::Ref<engine::GameObject> Quad;
    /// Turn per frame about the world axes, degrees (not scaled by the frame time).
    float xAngle = 0;
    float yAngle = 0;
    float zAngle = 0;

    bool haveIBeenTriggered = false;
    bool isStarted = false;
    engine::Vector3 originalPosition;
    float speedUpY = 1;

    /// Launches the coin as a visual only: it counts nothing.
    void TriggerFromOutside();
    /// Counts the coin for the level and plays its sound.
    void DoCoinStuff();
    void OnCollectAnimationFinished();
    void ResetCoin();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SetUp();
    void FaceCamera();
    engine::Ref<engine::Transform> cameraTransform_;
    // The turn of a frame, worked out again only when the angles change (a level's coins spin all the time).
    engine::Vector3 turnAngles_;
    engine::Quaternion turn_;
    bool turnKept_ = false;
};
