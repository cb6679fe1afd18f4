/*
 * Gives the engine's class registry the level map's types, each under a name passed as text.
 */
#include "ui/LevelMapClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "ui/ExperienceLevelSlider.h"
#include "ui/LevelButtonConnector.h"
#include "ui/LevelButtonUI.h"
#include "ui/LevelDIfficultyIconHandlerSO.h"
#include "ui/LevelSelectionHandler.h"
#include "ui/LevelThemeIconsHandlerSO.h"
#include "ui/ShortTermGoalData.h"
#include "ui/ShortTermGoalHandler.h"
#include "ui/ShortTermGoalMarker.h"
#include "ui/ShortTermGoalUI.h"

// The name is a string of its own, so renaming a class leaves it unchanged, and whatever looks the
// class up by name still depends on the old text. A class added to the map needs its header
// included above and a line here.
void LevelMapClasses::Register() {
    using engine::ClassRegistry;
    ClassRegistry::Register<LevelSelectionHandler>("LevelSelectionHandler");
    ClassRegistry::Register<LevelButtonUI>("LevelButtonUI");
    ClassRegistry::Register<LevelButtonConnector>("LevelButtonConnector");
    ClassRegistry::Register<LevelThemeIconsHandlerSO>("LevelThemeIconsHandlerSO");
    ClassRegistry::Register<LevelDIfficultyIconHandlerSO>("LevelDIfficultyIconHandlerSO");
    ClassRegistry::Register<ExperienceLevelSlider>("ExperienceLevelSlider");
    ClassRegistry::Register<ShortTermGoalData>("ShortTermGoalData");
    ClassRegistry::Register<ShortTermGoalHandler>("ShortTermGoalHandler");
    ClassRegistry::Register<ShortTermGoalMarker>("ShortTermGoalMarker");
    ClassRegistry::Register<ShortTermGoalUI>("ShortTermGoalUI");
}
