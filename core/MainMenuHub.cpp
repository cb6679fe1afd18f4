/*
 * Clears the hub's static events and pointer, which outlive any one hub.
 */
#include "core/MainMenuHub.h"

void MainMenuHub::ResetStatics() {
    MainMenuSwitchAction.Clear();
    CarPurchasedAction.Clear();
    GarageToggleAction.Clear();
    Current = nullptr;
}
