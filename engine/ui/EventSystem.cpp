/*
 * Copies the drag threshold into the world's UiSystem on enable; changing the field afterwards
 * does not by itself update it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/Fields.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void EventSystem::Describe(Fields<EventSystem>& f) { f("pixelDragThreshold", &EventSystem::pixelDragThreshold); }

void EventSystem::OnEnable() { UiSystem::Of(World::Of(*this)).dragThreshold = static_cast<float>(pixelDragThreshold); }

}  // namespace engine
