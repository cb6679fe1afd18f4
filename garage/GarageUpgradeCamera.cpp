/*
 * Drives a dolly cart along its track while the component is enabled, then passes the closing
 * viewpoint to the garage screen. Enabling rewinds the ride, each Update turns elapsed time into a
 * path position through the follow curve, and Finish runs on the frame that reaches the set
 * duration. From then on Update returns at once until the next enable, so experience is added once
 * per ride.
 */
#include "garage/GarageUpgradeCamera.h"

#include "core/ExperienceHelpers.h"
#include "core/PlayfabDataManager.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/GarageUI.h"

void GarageUpgradeCamera::Describe(engine::Fields<GarageUpgradeCamera>& f) {
    f("carCustomizationInfo", &GarageUpgradeCamera::carCustomizationInfo);
    f("secondsUntilCameraPathFinished", &GarageUpgradeCamera::secondsUntilCameraPathFinished);
    f("vcam", &GarageUpgradeCamera::vcam);
    f("lookAtTransform", &GarageUpgradeCamera::lookAtTransform);
    f("dollyTrack", &GarageUpgradeCamera::dollyTrack);
}

void GarageUpgradeCamera::OnEnable() {
    currentPathPosition = 0;
    secondsSinceStart = 0;
    finished_ = false;
    if (engine::DollyCart* cart = vcam.Get()) cart->SetPosition(0);
    if (GarageUI* garage = GarageUI::Instance) garage->OpenCarSelectionUI();
}

void GarageUpgradeCamera::Update() {
    if (finished_) return;
    secondsSinceStart += engine::Time::DeltaTime();
    // A duration of zero or less can't be a divisor, so 1 stands in for it here; the end test
    // below still uses the raw value, so such a ride finishes on its first update.
    const float span = secondsUntilCameraPathFinished > 0 ? secondsUntilCameraPathFinished : 1;
    currentPathPosition = dollyTrackFollowCurve.Evaluate(secondsSinceStart / span);
    if (engine::DollyCart* cart = vcam.Get()) cart->SetPosition(currentPathPosition);
    if (secondsSinceStart >= secondsUntilCameraPathFinished) Finish();
}

void GarageUpgradeCamera::Finish() {
    finished_ = true;
    if (GarageUI* garage = GarageUI::Instance) {
        garage->SetGarageUiState(GarageUiState::SELECT_CAR);
        const engine::DollyTrack* track = dollyTrack.Get();
        // Without a track this object's own position is the end point, and without a look target
        // the view aims at the car's position.
        const engine::Vector3 end = track ? track->EvaluatePosition(1) : transform().Position();
        const engine::Vector3 look = lookAtTransform ? lookAtTransform->Position() : garage->CarPos();
        garage->SetCameraPositionToVirtualCameraPosition(end, look);
    }
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance)
        profile->AddXP(static_cast<int>(ExperienceHelpers::experiencePerUpgradeLevelGained));
    if (CarCustomizationInfo* rig = carCustomizationInfo.Get()) rig->SwitchToOverViewCam();
}
