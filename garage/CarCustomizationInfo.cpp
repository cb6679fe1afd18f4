#include "garage/CarCustomizationInfo.h"

#include "engine/scene/Fields.h"

void CarCustomizationInfo::Describe(engine::Fields<CarCustomizationInfo>& f) { f("car", &CarCustomizationInfo::car); }

void CarCustomizationInfo::SwitchToNextView() {
    const int v = static_cast<int>(garageViewState);
    SetView(static_cast<GarageViewState>(v >= 8 || v < 1 ? 1 : v + 1));
}

void CarCustomizationInfo::SwitchToPreviousView() {
    const int v = static_cast<int>(garageViewState);
    SetView(static_cast<GarageViewState>(v <= 1 || v > 8 ? 8 : v - 1));
}
