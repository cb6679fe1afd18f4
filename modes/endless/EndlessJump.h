#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

class FlameWheel;
namespace engine {
class BoxCollider;
}

/// The generated jump of a hand-made road part: a kicker of planks curving
/// up to a random angle, a landing ramp moved to where a car at `countSpeed`
/// comes down, and three rings along the flight. The part rebuilds it
/// (ResetJump, then CreateJumpAndLanding) each time it is placed.
class EndlessJump : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessJump>& f);

    static constexpr int RingCount = 3;

    // Authored.
    std::vector<engine::Ref<engine::Transform>> jumpPlanks;
    std::vector<engine::Ref<engine::Transform>> landingPlanks;
    engine::AssetRef<engine::Template> wheelTemplate;
    engine::Ref<engine::Transform> landingRamp;
    engine::Ref<engine::Transform> EndPos;
    engine::Ref<engine::Transform> deathBoxHeight;
    engine::Ref<engine::BoxCollider> boxCol;
    float minAngle = 20;
    float maxAngle = 60;
    float countSpeed = 25;
    float coinYoffset = 2;

    // State.
    std::vector<engine::Ref<FlameWheel>> wheels;
    float jumpAngle = 25;
    float sizeZ = 0;
    engine::Vector3 startPosJump;
    engine::Vector3 startPosLand;
    engine::Vector3 landStartPos;
    engine::Quaternion landStartRot;
    std::vector<engine::Vector3> jumpPlankStartPos;
    std::vector<engine::Vector3> landPlankStartPos;
    std::vector<engine::Quaternion> jumpPlankStartRot;
    std::vector<engine::Quaternion> landPlankStartRot;
    /// The flight of the last build: seconds in the air and distance in x.
    float flightTime = 0;
    float flightDistance = 0;

    /// Puts the ramp, the planks and the rings back as the part was made.
    void ResetJump();
    /// Builds the kicker at a new angle and moves the landing and the rings to fit it.
    void CreateJumpAndLanding();

protected:
    void Awake() override;
};
