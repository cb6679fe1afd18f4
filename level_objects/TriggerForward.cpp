/*
 * Passes trigger entries and exits to the component in TargetScript, casting it at each contact,
 * so a contact is dropped silently when the target is unset or is no ITriggerable.
 */
#include "level_objects/TriggerForward.h"

#include "engine/scene/DataIssues.h"

void TriggerForward::CheckData(const TriggerForward& self, engine::DataIssues& issues) {
    if (!self.TargetScript) {
        issues.Field("TargetScript", "names no component");
    } else if (!self.Triggerable()) {
        issues.Field("TargetScript", "names a component that takes no trigger contacts");
    }
}

void TriggerForward::OnTriggerEnter(engine::Collider& other) {
    if (ITriggerable* target = Triggerable()) target->TriggerEnter(other);
}

void TriggerForward::OnTriggerExit(engine::Collider& other) {
    if (ITriggerable* target = Triggerable()) target->TriggerExit(other);
}
