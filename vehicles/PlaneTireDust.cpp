/*
 * Hides the listed objects at start and shows them when DoTireDust runs, which Describe registers
 * by name; empty references are skipped in both loops.
 */
#include "vehicles/PlaneTireDust.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

void PlaneTireDust::Describe(engine::Fields<PlaneTireDust>& f) {
    f("planeDusts", &PlaneTireDust::planeDusts);
    f.Method("DoTireDust", &PlaneTireDust::DoTireDust);
}

void PlaneTireDust::Start() {
    for (auto& dust : planeDusts)
        if (engine::GameObject* go = dust.Get()) go->SetActive(false);
}

void PlaneTireDust::DoTireDust() {
    for (auto& dust : planeDusts)
        if (engine::GameObject* go = dust.Get()) go->SetActive(true);
}
