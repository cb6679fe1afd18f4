#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class RoadSign;
class SpecialDoubleArrowHelper;
namespace engine {
template <class T>
class Fields;
}

/// Arrows that run ahead of the car along a chain of waypoint signs once it
/// has entered its special part, fading out on the last sign; a part with a
/// fork has a second chain, whose arrows the fork's triggers hide or show.
class SpecialHelperArrows : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SpecialHelperArrows>& f);

    std::vector<engine::Ref<RoadSign>> roadSigns;
    std::vector<engine::Ref<RoadSign>> alternativeRoad;
    std::vector<engine::Ref<RoadSign>> HelperArrows;
    std::vector<engine::Ref<RoadSign>> AlterArrows;
    int visibleArrows = 3;
    float currIntepolateValue = 0;
    bool moving = false;
    float speed = 1.5f;
    bool doubleRoad = false;
    std::vector<engine::Ref<SpecialDoubleArrowHelper>> helpers;

    void SetHelperArrow();
    void ResetHelperArrows();
    void StartMoving() { moving = true; }
    void SetVisibilityInDouble(bool alternative);
    void LerpPosition(int index, bool alternative);
    void LerpRotation(int index, bool alternative);
    void ChangeTargets();
    /// One frame of the hops, dt of game time.
    void Step(float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    void SetUpChain(std::vector<engine::Ref<RoadSign>>& chain, std::vector<engine::Ref<RoadSign>>& arrows);
    void ArmChain(const std::vector<engine::Ref<RoadSign>>& chain, const std::vector<engine::Ref<RoadSign>>& arrows);
    void HopChain(const std::vector<engine::Ref<RoadSign>>& chain, const std::vector<engine::Ref<RoadSign>>& arrows);
    void ResetChain(const std::vector<engine::Ref<RoadSign>>& arrows);
};
