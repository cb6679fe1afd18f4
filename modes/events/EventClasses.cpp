/*
 * Binds the six event components to the names under which the class registry knows them, in one
 * call to Register.
 */
#include "modes/events/EventClasses.h"

#include "engine/scene/ClassRegistry.h"
#include "modes/events/EventCheckpointUI.h"
#include "modes/events/EventFinishedUI.h"
#include "modes/events/EventGameUI.h"
#include "modes/events/EventLevelInfoUI.h"
#include "modes/events/EventManager.h"
#include "modes/events/EventMenuUI.h"

void EventClasses::Register() {
    using engine::ClassRegistry;
    // The text name is given separately from the type, so renaming a C++ class does not change it.
    ClassRegistry::Register<EventManager>("EventManager");
    ClassRegistry::Register<EventMenuUI>("EventMenuUI");
    ClassRegistry::Register<EventLevelInfoUI>("EventLevelInfoUI");
    ClassRegistry::Register<EventFinishedUI>("EventFinishedUI");
    ClassRegistry::Register<EventGameUI>("EventGameUI");
    ClassRegistry::Register<EventCheckpointUI>("EventCheckpointUI");
}
