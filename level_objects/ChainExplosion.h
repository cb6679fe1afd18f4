#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Collision;
class Rigidbody;
class Transform;
template <class T>
class Fields;
}  // namespace engine

/// An explosive that sets off the explosives within its reach, one link
/// after another. With a body it falls when touched and goes off on a hard landing.
class ChainExplosion : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ChainExplosion>& f);

    float DefaultChainDistance = 10;
    float DefaultChainTime = 0.3f;
    bool UseCustomChainDistance = false;
    float CustomChainDistance = 10;
    float CollisionRelativeVelocityTreshold = 30;

    bool IsAlive = true;
    bool IsTriggered = false;
    std::vector<engine::Ref<ChainExplosion>> otherChainExplosionsInLevel;

    float ChainDistance() const { return UseCustomChainDistance ? CustomChainDistance : DefaultChainDistance; }
    bool IsActive() const;
    engine::Vector3 Position() const;

    /// Sets it off: it explodes after DefaultChainTime (scene wiring).
    void Trigger();
    void Explode();
    void OnCheckpoint();

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
    void Update() override;

private:
    void SetOffOthers();
    void StartDelayed();
    engine::Vector3 storedPos_;
    engine::Quaternion storedRot_;
    engine::Ref<engine::Transform> storedParent_;
    engine::Ref<engine::Rigidbody> body_;
    bool storedKinematic_ = false;
    bool waiting_ = false;
    float waitTimer_ = 0;
};
