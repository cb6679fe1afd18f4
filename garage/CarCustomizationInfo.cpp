/*
 * Switches the garage between camera views of one car, one object per view, and steps through the
 * part views the car has something for. Step walks the view numbers from the current
 * garageViewState, asks ChosenViewExistsForThisCar about each, and hands the first that passes to
 * SetView, which records it and turns the objects on and off. GetCarPartByGarageViewState ties a
 * view to the part whose count decides whether it is offered.
 */
#include "garage/CarCustomizationInfo.h"

#include "core/CarDataManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void CarCustomizationInfo::Describe(engine::Fields<CarCustomizationInfo>& f) {
    f("car", &CarCustomizationInfo::car);
    f("overViewCamParent", &CarCustomizationInfo::overViewCamParent);
    f("upgradeCeremonyCamParent", &CarCustomizationInfo::upgradeCeremonyCamParent);
    f("tireCamParent", &CarCustomizationInfo::tireCamParent);
    f("paintJobCamParent", &CarCustomizationInfo::paintJobCamParent);
    f("engineCamParent", &CarCustomizationInfo::engineCamParent);
    f("exhaustCamParent", &CarCustomizationInfo::exhaustCamParent);
    f("spoilerCamParent", &CarCustomizationInfo::spoilerCamParent);
    f("hoodOrnamentCamParent", &CarCustomizationInfo::hoodOrnamentCamParent);
    f("frontBumperCamParent", &CarCustomizationInfo::frontBumperCamParent);
    f("accessoriesCamParent", &CarCustomizationInfo::accessoriesCamParent);
    f.Method("SwitchToOverViewCam", &CarCustomizationInfo::SwitchToOverViewCam);
    f.Method("SwitchToNextView", &CarCustomizationInfo::SwitchToNextView);
    f.Method("SwitchToPreviousView", &CarCustomizationInfo::SwitchToPreviousView);
}

void CarCustomizationInfo::OnEnable() { SwitchToOverViewCam(); }

// Null means the reference is unset or the value is outside the enum, so callers must check.
engine::GameObject* CarCustomizationInfo::ViewObject(GarageViewState view) const {
    switch (view) {
        case GarageViewState::OVERVIEW:
            return overViewCamParent.Get();
        case GarageViewState::TIRE:
            return tireCamParent.Get();
        case GarageViewState::PAINTJOB:
            return paintJobCamParent.Get();
        case GarageViewState::ENGINE:
            return engineCamParent.Get();
        case GarageViewState::EXHAUST:
            return exhaustCamParent.Get();
        case GarageViewState::SPOILER:
            return spoilerCamParent.Get();
        case GarageViewState::HOOD_ORNAMENT:
            return hoodOrnamentCamParent.Get();
        case GarageViewState::FRONT_BUMPER:
            return frontBumperCamParent.Get();
        case GarageViewState::ACCESSORIES:
            return accessoriesCamParent.Get();
        case GarageViewState::UPGRADE_GAINED:
            return upgradeCeremonyCamParent.Get();
    }
    return nullptr;
}

void CarCustomizationInfo::SetView(GarageViewState view) {
    garageViewState = view;
    if (engine::GameObject* o = overViewCamParent.Get()) o->SetActive(false);
    // The loop relies on the part views and the ceremony being numbered from 1 to UPGRADE_GAINED;
    // a view numbered higher would not be switched. Asking for a view without an object just
    // leaves all the others off.
    for (int v = 1; v <= static_cast<int>(GarageViewState::UPGRADE_GAINED); ++v) {
        const auto each = static_cast<GarageViewState>(v);
        if (engine::GameObject* o = ViewObject(each)) o->SetActive(each == view);
    }
}

CarPart CarCustomizationInfo::GetCarPartByGarageViewState(GarageViewState view) {
    switch (view) {
        case GarageViewState::TIRE:
            return CarPart::Tire;
        case GarageViewState::PAINTJOB:
            return CarPart::Paintjob;
        case GarageViewState::EXHAUST:
            return CarPart::Exhaust;
        case GarageViewState::SPOILER:
            return CarPart::Spoiler;
        case GarageViewState::HOOD_ORNAMENT:
            return CarPart::HoodOrnament;
        case GarageViewState::FRONT_BUMPER:
            return CarPart::FrontBumper;
        case GarageViewState::ACCESSORIES:
            return CarPart::Accessories;
        // Taken by ENGINE, and also by the overview and the ceremony, which have no part of their
        // own.
        default:
            return CarPart::Engine;
    }
}

bool CarCustomizationInfo::ChosenViewExistsForThisCar(GarageViewState view) {
    // Set even when the answer is no, so after a Step that finds a view currentCarPart is the part
    // shown, and after one that finds none it is the last part tried.
    currentCarPart = GetCarPartByGarageViewState(view);
    const CarDataManager* data = CarDataManager::Instance;
    if (!data) return false;
    const int n = data->GetNumberOfCarParts(car, currentCarPart);
    // A single paint job is not enough to offer its view, while a single tire is: n = 1 gives
    // false for PAINTJOB and true for TIRE.
    const bool parts = view == GarageViewState::PAINTJOB ? n > 1 : n > 0;
    // The overview and the ceremony may pass without an object; a part view may not, as SetView
    // would then show nothing.
    const bool isPartView = view != GarageViewState::OVERVIEW && view != GarageViewState::UPGRADE_GAINED;
    return parts && (!isPartView || ViewObject(view) != nullptr);
}

void CarCustomizationInfo::Step(int direction) {
    constexpr int kFirst = static_cast<int>(GarageViewState::TIRE);
    constexpr int kLast = static_cast<int>(GarageViewState::ACCESSORIES);
    constexpr int kCount = kLast - kFirst + 1;
    int v = static_cast<int>(garageViewState);
    // From the overview or the ceremony the step starts at the first (or last) part view.
    if (v < kFirst || v > kLast) v = direction > 0 ? kFirst - 1 : kLast + 1;
    // At most kCount tries, so the search ends even when the car has nothing to show, leaving the
    // view as it was. A current part view is tried last: going forward from kLast, v becomes kLast
    // + 1, wraps to kFirst and is back at kLast on the final try.
    for (int tried = 0; tried < kCount; ++tried) {
        v += direction;
        if (v > kLast) v = kFirst;
        if (v < kFirst) v = kLast;
        const auto view = static_cast<GarageViewState>(v);
        if (ChosenViewExistsForThisCar(view)) {
            SetView(view);
            return;
        }
    }
}

void CarCustomizationInfo::SwitchToNextView() { Step(+1); }

void CarCustomizationInfo::SwitchToPreviousView() { Step(-1); }

std::string CarCustomizationInfo::GetCurrentCarPartCategoryName() const {
    switch (garageViewState) {
        case GarageViewState::TIRE:
            return "TIRES";
        case GarageViewState::PAINTJOB:
            return "PAINT JOBS";
        case GarageViewState::ENGINE:
            return "ENGINES";
        case GarageViewState::EXHAUST:
            return "MUFFLERS";
        case GarageViewState::SPOILER:
            return "SPOILERS";
        case GarageViewState::FRONT_BUMPER:
            return "BUMPERS";
        case GarageViewState::ACCESSORIES:
            return "ACCESSORIES";
        // The overview and the ceremony have no category and give an empty name.
        default:
            return "";
    }
}
