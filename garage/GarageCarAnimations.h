#pragma once

#include "core/CarPart.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Transform;
}  // namespace engine

class CarController;

/// The drop of a new engine into the car on the garage spot: a straight fall
/// from above, an eased settling over the last stretch, and one downward push
/// of the car's body as the engine lands.
class GarageCarAnimations : public engine::Behaviour {
public:
    enum class AnimationType { Engine = 0 };

    static void Describe(engine::Fields<GarageCarAnimations>& f);

    engine::Ease EngineEasing = engine::Ease::InQuad;
    float EngineAnimationDistance = 5;
    float EngineAnimationEasingDistance = 1;
    float EngineAnimationTime = 0.5f;
    engine::Ease EngineAnimationCarTiltEasing = engine::Ease::InQuad;
    float EngineAnimationCarTiltAngle = 10;
    float EngineAnimationCarTiltTime = 0.2f;
    float EngineAnimationCarTiltStartPercentage = 0.8f;
    /// The speed change of the push, and how far above its place the falling part sets it off.
    float voima = 1;
    float ennakko = 0.1f;

    engine::Ref<CarController> car;
    engine::Ref<engine::Transform> part;
    bool isAnimatingPart = false;
    bool isAnimatingCar = false;
    bool isCarAnimationStarted = false;
    AnimationType currentAnimationType = AnimationType::Engine;
    engine::Vector3 initPos;
    engine::Vector3 initLocalPos;
    float partTimer = 0;
    float carTimer = 0;
    /// Pushes given since the component was made.
    int pushCount = 0;

    void SetCarPartAnimation(CarController* carController, engine::Transform* partTransform, CarPart carPart);
    /// The part's height above its rest position at time t (seconds) into the drop.
    float DropHeightAt(float t) const;
    /// Moves the drop on by dt; the frame's update calls it.
    void Step(float dt);

protected:
    void Update() override;

private:
    void PushCar();
};
