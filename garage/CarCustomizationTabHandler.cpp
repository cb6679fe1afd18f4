/*
 * Spreads a highlight state over the tabs in the list, skipping empty references. Selection
 * compares part kinds and not pointers, so two tabs of one kind light up together.
 */
#include "garage/CarCustomizationTabHandler.h"

#include "engine/scene/Fields.h"
#include "garage/CarCustomizationTab.h"

void CarCustomizationTabHandler::Describe(engine::Fields<CarCustomizationTabHandler>& f) {
    f("carCustomizationTabs", &CarCustomizationTabHandler::carCustomizationTabs);
    f.Method("DeselectAllTabs", &CarCustomizationTabHandler::DeselectAllTabs);
}

void CarCustomizationTabHandler::OnTabSelected(CarCustomizationTab* tab) {
    // A null tab leaves the present highlights alone; clearing them takes DeselectAllTabs.
    if (!tab) return;
    for (auto& each : carCustomizationTabs)
        if (CarCustomizationTab* t = each.Get()) t->SetHighLighted(t->carPart == tab->carPart);
}

void CarCustomizationTabHandler::DeselectAllTabs() {
    for (auto& each : carCustomizationTabs)
        if (CarCustomizationTab* t = each.Get()) t->SetHighLighted(false);
}
