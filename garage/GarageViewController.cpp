/*
 * Keeps the rig of the garage's current car active and passes button presses and the upgrade
 * ceremony on to it. Awake gathers the rigs, then Start picks one through
 * SwitchCarCustomizationInfo, which has to run again whenever GarageUI's car changes. The index it
 * stores is the shared state: Current turns it into a rig or null, and the view changes and camera
 * queries go through Current. With no rig, view changes do nothing and the queries answer as for
 * the overview.
 */
#include "garage/GarageViewController.h"

#include <string>

#include "core/MyLog.h"
#include "core/SoundController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/GarageUI.h"

namespace {

void Click() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

}  // namespace

void GarageViewController::Describe(engine::Fields<GarageViewController>& f) {
    f.Method("OnCustomizeButtonPressed", &GarageViewController::OnCustomizeButtonPressed);
    f.Method("OnCustomizeExit", &GarageViewController::OnCustomizeExit);
    f.Method("SwitchToNextCustomizationView", &GarageViewController::SwitchToNextCustomizationView);
    f.Method("SwitchToPreviousCustomizationView", &GarageViewController::SwitchToPreviousCustomizationView);
    f.Method("OnEngineTabPressed", &GarageViewController::OnEngineTabPressed);
    f.Method("OnTireTabPressed", &GarageViewController::OnTireTabPressed);
    f.Method("OnPaintJobTabPressed", &GarageViewController::OnPaintJobTabPressed);
    f.Method("OnSpoilerTabPressed", &GarageViewController::OnSpoilerTabPressed);
    f.Method("OnMufflerTabPressed", &GarageViewController::OnMufflerTabPressed);
    f.Method("OnHoodOrnamentTabPressed", &GarageViewController::OnHoodOrnamentTabPressed);
    f.Method("OnFrontBumperTabPressed", &GarageViewController::OnFrontBumperTabPressed);
    f.Method("OnAccessoriesTabPressed", &GarageViewController::OnAccessoriesTabPressed);
}

// Children without the component are passed over, so an index into carCustomizationInfos need not
// equal the child's index.
void GarageViewController::Awake() {
    MyLog::Info("===> [GarageViewController Awake]");
    const engine::Transform& t = transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (auto* rig = t.GetChild(i)->gameObject().GetComponent<CarCustomizationInfo>())
            carCustomizationInfos.emplace_back(rig);
    }
    MyLog::Info("===========[GarageViewController carCustomizationInfos.size:" +
                std::to_string(carCustomizationInfos.size()));
}

void GarageViewController::OnEnable() { MyLog::Info("===> [GarageViewController OnEnable]"); }

void GarageViewController::Start() {
    MyLog::Info("===> [GarageViewController Start]");
    SwitchCarCustomizationInfo();
}

CarCustomizationInfo* GarageViewController::Current() const {
    // The index starts at 0, so before the first switch the first rig found counts as current. An
    // empty list fails the upper bound, 0 >= 0, and gives null.
    if (currentCarCustomizationInfoIndex < 0 ||
        currentCarCustomizationInfoIndex >= static_cast<int>(carCustomizationInfos.size()))
        return nullptr;
    return carCustomizationInfos[static_cast<std::size_t>(currentCarCustomizationInfoIndex)].Get();
}

void GarageViewController::SwitchCarCustomizationInfo() {
    // Without GarageUI there is no car to match, so the rigs and the index stay as they are.
    if (!GarageUI::Instance) return;
    const Car shown = GarageUI::Instance->CarType();
    for (std::size_t i = 0; i < carCustomizationInfos.size(); ++i) {
        CarCustomizationInfo* rig = carCustomizationInfos[i].Get();
        if (!rig) continue;
        // Each rig is set on or off, so one left active in the scene is switched off too. The rigs
        // need distinct cars: two for the same car would both go on, and the later index would be
        // kept.
        const bool match = rig->car == shown;
        rig->gameObject().SetActive(match);
        if (match) {
            currentCarCustomizationInfoIndex = static_cast<int>(i);
            // A car switch starts again at the overview; the part view of the previous car is not
            // carried over.
            rig->SwitchToOverViewCam();
        }
    }
}

void GarageViewController::OnCustomizeExit() {
    Click();
    if (CarCustomizationInfo* rig = Current()) rig->SwitchToOverViewCam();
}

void GarageViewController::OnUpgradeGained() {
    if (CarCustomizationInfo* rig = Current()) rig->SwitchToUpgradeCeremonyCam();
}

// Manual rotation is refused only while the rig is in the upgrade ceremony.
bool GarageViewController::CameraCanBeRotatedManually() const {
    const CarCustomizationInfo* rig = Current();
    return !rig || rig->currentGarageViewState() != GarageViewState::UPGRADE_GAINED;
}

const engine::Transform* GarageViewController::CurrentViewCamera() const {
    const CarCustomizationInfo* rig = Current();
    // Null can mean no rig, the overview, or a view without a virtual camera, and the caller
    // cannot tell which.
    if (!rig || rig->currentGarageViewState() == GarageViewState::OVERVIEW) return nullptr;
    const engine::GameObject* view = rig->ViewObject(rig->currentGarageViewState());
    if (!view) return nullptr;
    const auto* vcam = view->GetComponentInChildren<engine::VirtualCamera>(true);
    return vcam ? &vcam->transform() : nullptr;
}

bool GarageViewController::CameraIsInOverviewState() const {
    const CarCustomizationInfo* rig = Current();
    return !rig || rig->currentGarageViewState() == GarageViewState::OVERVIEW;
}

// Customising starts at the engine view.
void GarageViewController::OnCustomizeButtonPressed() {
    Click();
    if (CarCustomizationInfo* rig = Current()) rig->SwitchToEngineCam();
}

// The rig decides which view comes next; this class holds no view state of its own.
void GarageViewController::SwitchToNextCustomizationView() {
    Click();
    if (CarCustomizationInfo* rig = Current()) rig->SwitchToNextView();
}

void GarageViewController::SwitchToPreviousCustomizationView() {
    Click();
    if (CarCustomizationInfo* rig = Current()) rig->SwitchToPreviousView();
}

// Shared by the eight part tabs, each passing a fixed view. The click is asked for even when there
// is no rig to switch.
void GarageViewController::Tab(GarageViewState view) {
    Click();
    if (CarCustomizationInfo* rig = Current()) rig->SetView(view);
}
