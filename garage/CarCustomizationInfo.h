#pragma once

#include <string>

#include "core/Car.h"
#include "core/CarPart.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "garage/GarageViewState.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// A car's customisation rig under the garage view controller: a view object
/// per part kind (its camera aimed at the part and the part menu of that
/// kind), and the upgrade ceremony's view. The overview has no object: the
/// garage's orbit camera has the screen there.
class CarCustomizationInfo : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarCustomizationInfo>& f);

    Car car = Car::Camaro;
    engine::Ref<engine::GameObject> overViewCamParent, upgradeCeremonyCamParent, tireCamParent, paintJobCamParent,
        engineCamParent, exhaustCamParent, spoilerCamParent, hoodOrnamentCamParent, frontBumperCamParent,
        accessoriesCamParent;
    /// The kind of the view last tested for existence.
    CarPart currentCarPart = CarPart::Engine;

    GarageViewState currentGarageViewState() const { return garageViewState; }
    /// Shows the view's object and hides the others.
    void SetView(GarageViewState view);
    void SwitchToOverViewCam() { SetView(GarageViewState::OVERVIEW); }
    void SwitchToTireCam() { SetView(GarageViewState::TIRE); }
    void SwitchToPaintJobCam() { SetView(GarageViewState::PAINTJOB); }
    void SwitchToEngineCam() { SetView(GarageViewState::ENGINE); }
    void SwitchToExhaustCam() { SetView(GarageViewState::EXHAUST); }
    void SwitchToSpoilerCam() { SetView(GarageViewState::SPOILER); }
    void SwitchToHoodOrnamentCam() { SetView(GarageViewState::HOOD_ORNAMENT); }
    void SwitchToFrontBumperCam() { SetView(GarageViewState::FRONT_BUMPER); }
    void SwitchToAccessoriesCam() { SetView(GarageViewState::ACCESSORIES); }
    void SwitchToUpgradeCeremonyCam() { SetView(GarageViewState::UPGRADE_GAINED); }
    /// The next or previous part view the car has, wrapping round the eight
    /// part views; the overview and the ceremony are never stepped onto (the
    /// ceremony comes only with an upgrade). Nothing changes when the car has none.
    void SwitchToNextView();
    void SwitchToPreviousView();
    /// The paint-job view needs two paint jobs, any other part view one part;
    /// a view without its object in the rig does not exist either.
    bool ChosenViewExistsForThisCar(GarageViewState view);
    std::string GetCurrentCarPartCategoryName() const;

    static CarPart GetCarPartByGarageViewState(GarageViewState view);
    engine::GameObject* ViewObject(GarageViewState view) const;

protected:
    void OnEnable() override;

private:
    void Step(int direction);
    GarageViewState garageViewState = GarageViewState::OVERVIEW;
};
