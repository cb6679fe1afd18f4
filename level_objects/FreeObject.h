#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Collision;
class GameObject;
class Transform;
}  // namespace engine

/// A breakable prop (fence, planks, crates, a rock wall): its pieces come
/// loose as debris when a car, a train or a hazard reaches it, and go after
/// a while. A revive puts the pieces back. A prop breaks once until then.
class FreeObject : public engine::Behaviour {
public:
    struct ForceDirection {
        bool UseForceDirection = false;
        engine::Ref<engine::Transform> ForceDirectionTransform;
        float ForceRandomYAngle = 0;
        float ForceRandomZAngle = 0;
        static void Describe(engine::Fields<ForceDirection>& f) {
            f("UseForceDirection", &ForceDirection::UseForceDirection);
            f("ForceDirectionTransform", &ForceDirection::ForceDirectionTransform);
            f("ForceRandomYAngle", &ForceDirection::ForceRandomYAngle);
            f("ForceRandomZAngle", &ForceDirection::ForceRandomZAngle);
        }
    };

    static void Describe(engine::Fields<FreeObject>& f);

    std::vector<engine::Ref<engine::GameObject>> objectsToFree;
    std::vector<engine::Ref<engine::GameObject>> objectsToDestroy;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
    bool donotremoveself = false;
    engine::RigidbodyConstraints freeObjectConstraints = engine::RigidbodyConstraints::None;
    float mass = 1;
    float drag = 0.5f;
    float angularDrag = 1.5f;
    bool useForce = true;
    float forceAmount = 1;
    bool forceRight = false;
    bool forceLeft = false;
    ForceDirection NewForceDirectionMethod;
    bool addRandomTorque = false;
    float torqueAmount = 0;
    bool AddConstantForce = false;
    engine::Vector3 ConstantForce;
    bool addBoxcollider = true;
    bool DoNotSetFreeObjectRigidbodysettings = false;
    /// Freed pieces go to the layer cars do not hit.
    bool DoNotCrashWithCar = false;
    bool showExplosion = false;
    engine::Ref<engine::Transform> explosionTransform;
    float explosionScale = 1;
    bool showParticlesWhenHit = false;
    bool forcePlayPlankBreakSound = false;
    bool showRockExplosionOnDestroyables = false;
    bool showRockExplosionOnDisables = false;
    bool isMetalFence = false;
    bool amIbridgerail = false;
    bool dontForceTrigger = false;
    bool useCollisionBreak = false;
    bool justExplodeWhenTrain = false;
    bool UseLocalPositionAsOriginal = false;
    float timeToDestroy = 5;

    std::vector<engine::Vector3> objectsToFreeOriginalPosition;
    std::vector<engine::Quaternion> objectsToFreeOriginalRotation;
    engine::Ref<engine::GameObject> newParent;
    bool hascollided = false;
    float timeSinceCollision = 0;
    bool hasdestroyedall = false;

    bool ShouldUseNewForceDirectionMethod() const {
        return NewForceDirectionMethod.UseForceDirection && NewForceDirectionMethod.ForceDirectionTransform;
    }
    /// Whether a trigger contact from this tag breaks the prop.
    bool BreaksOn(const engine::GameObject& other) const;
    void ForwardedTriggerEnter(engine::Collider& other);
    void ForceResetFreeObject();
    void CheckPointActivated() { ForceResetFreeObject(); }
    static void SetLayerRecursively(engine::GameObject& object, int layer);
    /// An empty entry among the pieces: the prop cannot break whole.
    bool HasEmptyPiece() const;

    // Engine contact calls; public so that a contact can be handed on.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
    void Update() override;

private:
    /// Room for what breaking adds to the pieces (their bodies, boxes and forces), made at
    /// load: a break in a running level allocates nothing.
    void ReserveForBreak();
    void DoTheCollisionStuff();
    void FreePiece(engine::GameObject& piece, std::size_t k);
};
