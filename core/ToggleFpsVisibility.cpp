/*
 * Inverts the manager's overlay flag; without a manager it does nothing.
 */
#include "core/ToggleFpsVisibility.h"

#include "core/GameManager.h"

void ToggleFpsVisibility::FpsVisiblityOnOff() {
    if (GameManager* manager = GameManager::Instance) manager->SHOW_FPS_ON_SCREEN = !manager->SHOW_FPS_ON_SCREEN;
}
