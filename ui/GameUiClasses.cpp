/*
 * Ties the behaviour classes of the in-game screen and its widgets to the string names under which
 * the engine's class registry knows them. Everything happens in one static call that keeps no
 * state of its own.
 */
#include "ui/GameUiClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "ui/AnimatedMessage.h"
#include "ui/CarCanvas.h"
#include "ui/CurrentLevelInfoUI.h"
#include "ui/DisplayTextUI.h"
#include "ui/FailText.h"
#include "ui/GameUI.h"
#include "ui/GameUILoader.h"
#include "ui/GetMoreContinuesUI.h"
#include "ui/KeysCollectedInLevelUI.h"
#include "ui/PedalHandlerUi.h"
#include "ui/PositionSlider.h"
#include "ui/SkipLevelWithRewardedAd.h"
#include "ui/SuccessAdBonus.h"

void GameUiClasses::Register() {
    using engine::ClassRegistry;
    // The type and its name are given separately, so renaming a C++ class leaves the string as it
    // was, and the compiler does not check that the two agree. A new widget needs its own line
    // here and its header above.
    ClassRegistry::Register<GameUI>("GameUI");
    ClassRegistry::Register<GameUILoader>("GameUILoader");
    ClassRegistry::Register<DisplayTextUI>("DisplayTextUI");
    ClassRegistry::Register<AnimatedMessage>("AnimatedMessage");
    ClassRegistry::Register<KeysCollectedInLevelUI>("KeysCollectedInLevelUI");
    ClassRegistry::Register<PedalHandlerUi>("PedalHandlerUi");
    ClassRegistry::Register<SuccessAdBonus>("SuccessAdBonus");
    ClassRegistry::Register<PositionSlider>("PositionSlider");
    ClassRegistry::Register<CarCanvas>("CarCanvas");
    ClassRegistry::Register<CurrentLevelInfoUI>("CurrentLevelInfoUI");
    ClassRegistry::Register<FailText>("FailText");
    ClassRegistry::Register<GetMoreContinuesUI>("GetMoreContinuesUI");
    ClassRegistry::Register<SkipLevelWithRewardedAd>("SkipLevelWithRewardedAd");
}
