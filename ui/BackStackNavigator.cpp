/*
 * Answers a back button by playing the click sound and then asking for one step back, skipping
 * either part when its instance is missing.
 */
#include "ui/BackStackNavigator.h"

#include "core/BackStack.h"
#include "core/SoundController.h"
#include "engine/scene/Fields.h"

void BackStackNavigator::Describe(engine::Fields<BackStackNavigator>& f) {
    f.Method("GoBackOneStepOnBackStack", &BackStackNavigator::GoBackOneStepOnBackStack);
}

void BackStackNavigator::GoBackOneStepOnBackStack() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    // This BackStack comes from core/BackStack.h, not from the header in this folder.
    if (BackStack::Instance) BackStack::Instance->GoBackOneStepIfStacksExist();
}
