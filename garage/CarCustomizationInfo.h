#pragma once

#include "core/Car.h"
#include "engine/scene/Behaviour.h"
#include "garage/GarageViewState.h"

namespace engine {
template <class T>
class Fields;
}

/// A car's customisation rig under the garage view controller. This build
/// keeps only its car and its view; the part cameras and menus come with the
/// part shop.
class CarCustomizationInfo : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarCustomizationInfo>& f);

    Car car = Car::Camaro;

    GarageViewState currentGarageViewState() const { return garageViewState; }
    void SetView(GarageViewState view) { garageViewState = view; }
    void SwitchToOverViewCam() { SetView(GarageViewState::OVERVIEW); }
    void SwitchToEngineCam() { SetView(GarageViewState::ENGINE); }
    void SwitchToUpgradeCeremonyCam() { SetView(GarageViewState::UPGRADE_GAINED); }
    /// The next or previous part view, overview and ceremony left out.
    void SwitchToNextView();
    void SwitchToPreviousView();

private:
    GarageViewState garageViewState = GarageViewState::OVERVIEW;
};
