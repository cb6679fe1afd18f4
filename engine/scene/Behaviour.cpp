#include "engine/scene/Behaviour.h"

#include "engine/scene/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) { World::Of(*this).SetEnabled(*this, enabled); }

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && gameObject().ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return World::Of(*this).StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // Only routines of this behaviour; a handle of another owner is left alone.
    if (!handle.IsRunning()) return;
    World::Of(*this).Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() { World::Of(*this).Routines().StopAll(Id().Packed()); }

}  // namespace engine
