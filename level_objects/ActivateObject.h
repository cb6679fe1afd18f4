#pragma once

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
template <class T>
class Fields;
}  // namespace engine

/// A trigger that shows (or hides) an object when a car, or only a train,
/// enters, and plays its own animation once; a checkpoint revive puts the
/// object back as it was, unless told to ignore revives.
class ActivateObject : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ActivateObject>& f);

    engine::Ref<engine::GameObject> activeObject;
    std::string theAnimationName;
    bool ignoreCheckpoint = false;
    /// The state an entry gives the object; it starts in the other one.
    bool activateOrNot = true;
    bool activateOnlyOnTrain = false;

    void OnCheckpoint();
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Animator> animator_;
    engine::Vector3 position_{0, 0, 0};
    engine::Quaternion rotation_ = engine::Quaternion::identity();
};
