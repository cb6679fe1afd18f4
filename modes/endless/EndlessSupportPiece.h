#pragma once

#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

class CarController;
class EndlessRandom;
namespace engine {
class BoxCollider;
}

/// One pillar under the endless road. Once the car has come within 30 units
/// in x and then gone 100 units away, it is free to be reused. One pillar in
/// three is inert: the car passes through it.
class EndlessSupportPiece : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessSupportPiece>& f);

    // Authored.
    bool handcraftedPart = false;
    int onceOutOfNoMove = 3;
    engine::AssetRef<engine::Template> breakParticleSystem;
    engine::Ref<engine::Transform> particleSystemParent;
    engine::Ref<engine::BoxCollider> boxCollider;

    // State.
    bool canBeMoved = false;
    bool inSpecialArea = false;
    engine::Ref<CarController> playerCar;

    /// In use again where it stands.
    void resetSupportPiece();
    /// Solid two times in three (a draw of `draws`), inert otherwise.
    void ChanceOfMoving(EndlessRandom& draws);
    void DisableMovingPlatforms() {}
    bool IsSolid() const { return solid_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerCarSet();

    int solidLayer_ = 0;
    bool solid_ = true;
};
