/*
 * Enters the two cup components in the class registry, each under a string equal to its class
 * name.
 */
#include "modes/cups/CupClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "modes/cups/CupDriverInfoUI.h"
#include "modes/cups/CupLevelSuccess.h"

void CupClasses::Register() {
    using engine::ClassRegistry;
    ClassRegistry::Register<CupLevelSuccess>("CupLevelSuccess");
    ClassRegistry::Register<CupDriverInfoUI>("CupDriverInfoUI");
}
