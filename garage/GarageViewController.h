#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "garage/GarageViewState.h"

namespace engine {
template <class T>
class Fields;
class Transform;
}  // namespace engine

class CarCustomizationInfo;

/// Switches the garage's per-car rigs: the rig of the car on the spot is the
/// only one on, and the part tabs, the customise button, the view steps and
/// the upgrade ceremony act on it.
class GarageViewController : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GarageViewController>& f);

    /// The rigs among the direct children, in child order, found when created.
    std::vector<engine::Ref<CarCustomizationInfo>> carCustomizationInfos;
    int currentCarCustomizationInfoIndex = 0;

    void SwitchCarCustomizationInfo();
    void OnCustomizeExit();
    void OnUpgradeGained();
    bool CameraCanBeRotatedManually() const;
    bool CameraIsInOverviewState() const;
    /// The camera of the shown rig's current view; none at the overview.
    const engine::Transform* CurrentViewCamera() const;
    CarCustomizationInfo* Current() const;

    void OnCustomizeButtonPressed();
    void SwitchToNextCustomizationView();
    void SwitchToPreviousCustomizationView();
    void OnEngineTabPressed() { Tab(GarageViewState::ENGINE); }
    void OnTireTabPressed() { Tab(GarageViewState::TIRE); }
    void OnPaintJobTabPressed() { Tab(GarageViewState::PAINTJOB); }
    void OnSpoilerTabPressed() { Tab(GarageViewState::SPOILER); }
    void OnMufflerTabPressed() { Tab(GarageViewState::EXHAUST); }
    void OnHoodOrnamentTabPressed() { Tab(GarageViewState::HOOD_ORNAMENT); }
    void OnFrontBumperTabPressed() { Tab(GarageViewState::FRONT_BUMPER); }
    void OnAccessoriesTabPressed() { Tab(GarageViewState::ACCESSORIES); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void Tab(GarageViewState view);
};
