#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "level_objects/ITriggerable.h"

namespace engine {
class DataIssues;
}

/// Hands its trigger's entries and exits on to another object (a seesaw's
/// board whose trigger lies elsewhere).
class TriggerForward : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TriggerForward>& f) { f("TargetScript", &TriggerForward::TargetScript); }
    /// The target must take trigger contacts.
    static void CheckData(const TriggerForward& self, engine::DataIssues& issues);

    engine::Ref<engine::Behaviour> TargetScript;

    /// The target as a taker of contacts, or none.
    ITriggerable* Triggerable() const { return dynamic_cast<ITriggerable*>(TargetScript.Get()); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
