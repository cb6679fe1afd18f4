/*
 * Redraws the garage's upgrade view through a handler that Describe registers by name; with no
 * GarageUI instance the call does nothing.
 */
#include "garage/UpgradeAdAvailabilityChangeListener.h"

#include "engine/scene/Fields.h"
#include "garage/GarageUI.h"

void UpgradeAdAvailabilityChangeListener::Describe(engine::Fields<UpgradeAdAvailabilityChangeListener>& f) {
    f.Method("OnRewardedAvailabilityChanged", &UpgradeAdAvailabilityChangeListener::OnRewardedAvailabilityChanged);
}

void UpgradeAdAvailabilityChangeListener::OnRewardedAvailabilityChanged() {
    if (GarageUI* garage = GarageUI::Instance) garage->UpdateUpgradeView();
}
