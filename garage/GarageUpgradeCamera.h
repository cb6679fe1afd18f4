#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class DollyCart;
class DollyTrack;
class Transform;
}  // namespace engine

class CarCustomizationInfo;

/// The upgrade ceremony's camera: rides its dolly path for a second, then
/// hands the viewpoint to the garage's orbit camera, ends the ceremony view
/// and pays the upgrade's experience.
class GarageUpgradeCamera : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GarageUpgradeCamera>& f);

    engine::Ref<CarCustomizationInfo> carCustomizationInfo;
    float secondsUntilCameraPathFinished = 1;
    engine::Ref<engine::DollyCart> vcam;
    engine::Ref<engine::Transform> lookAtTransform;
    engine::Ref<engine::DollyTrack> dollyTrack;
    /// Elapsed share of the ride to the place on the path.
    engine::AnimationCurve dollyTrackFollowCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float currentPathPosition = 0;
    float secondsSinceStart = 0;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Finish();
    bool finished_ = false;
};
