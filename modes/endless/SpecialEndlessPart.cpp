/*
 * Tracks the car's x through a road part: entering, passing the revive point and leaving.
 * AwakeFunctions collects the bulbs and wheels and leaves the bulb and arrow scripts off until
 * ResetSpecial enables them at a placement. CheckAt then handles the steps and finally sets
 * canBeRemoved, after which it does nothing until the next ResetSpecial.
 */
#include "modes/endless/SpecialEndlessPart.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "modes/endless/BulbArrowEndless.h"
#include "modes/endless/EndlessAnalyticsManager.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/FlameWheel.h"
#include "modes/endless/SpecialHelperArrows.h"
#include "vehicles/CarController.h"

void SpecialEndlessPart::Describe(engine::Fields<SpecialEndlessPart>& f) {
    f.Base<SpecialLevelPartEndless>();
    f("type", &SpecialEndlessPart::type);
    f("activatables", &SpecialEndlessPart::activatables);
    f("deactivatables", &SpecialEndlessPart::deactivatables);
    f("helperArrow", &SpecialEndlessPart::helperArrow);
}

void SpecialEndlessPart::AwakeFunctions() {
    std::vector<BulbArrowEndless*> bulbs;
    gameObject().GetComponentsInChildren(bulbs, true);
    bulbArrows.assign(bulbs.begin(), bulbs.end());
    std::vector<FlameWheel*> wheels;
    gameObject().GetComponentsInChildren(wheels, true);
    flameWheels.assign(wheels.begin(), wheels.end());
    DisableScripts();
}

void SpecialEndlessPart::DisableScripts() {
    for (const auto& b : bulbArrows)
        if (BulbArrowEndless* bulb = b.Get()) bulb->SetEnabled(false);
    if (SpecialHelperArrows* arrows = helperArrow.Get()) arrows->SetEnabled(false);
}

void SpecialEndlessPart::CheckToRemoveNewLife() {
    const CarController* car = playerCar.Get();
    if (canBeRemoved || !car) return;
    CheckAt(car->transform().Position().x);
}

void SpecialEndlessPart::CheckAt(float x) {
    if (canBeRemoved) return;
    // With the start at 1000, the end at 1400 and the revive point at 1200, the car enters just
    // past 1000, the point is dropped past 1205 and the part is released past 1450.
    const float startX = StartPoint ? StartPoint->Position().x : 0.f;
    const float endX = EndPoint ? EndPoint->Position().x : 0.f;
    if (startX < x && x < endX && !inSpecial) {
        inSpecial = true;
        if (SpecialHelperArrows* arrows = helperArrow.Get()) arrows->moving = true;
        if (EndlessAnalyticsManager* stats = EndlessAnalyticsManager::Instance)
            stats->SetTemplateValues(type, startX, endX);
    }
    // inSpecial stays true beyond the end point, so a revive point close to the end can still be
    // dropped before the part is released. The removed flag limits this to one call per placement.
    if (inSpecial && !removed && newLifeSpawn && x > newLifeSpawn->Position().x + 5) {
        removed = true;
        EndlessNewLife::RemoveManager();
    }
    if (x > endX + 50) {
        canBeRemoved = true;
        // The signs must be back at their start poses before the part is placed again, because the
        // next SetHelperArrow records the poses it finds.
        if (SpecialHelperArrows* arrows = helperArrow.Get()) arrows->ResetHelperArrows();
        DisableScripts();
    }
}

void SpecialEndlessPart::ResetSpecial() {
    // A part waiting at the parking place lies far behind the car, so it may
    // report itself left behind without ever being entered: every placement
    // starts it afresh, or the next gap would take it off the road ahead.
    canBeRemoved = false;
    removed = false;
    // A part that was never entered keeps its objects as they are.
    if (inSpecial) {
        inSpecial = false;
        for (const auto& o : activatables)
            if (engine::GameObject* g = o.Get()) g->SetActive(true);
        for (const auto& o : deactivatables)
            if (engine::GameObject* g = o.Get()) g->SetActive(false);
    }
    for (const auto& w : flameWheels)
        if (FlameWheel* wheel = w.Get()) {
            wheel->SetEnabled(true);
            wheel->LockWheelOnSet();
        }
    for (const auto& b : bulbArrows)
        if (BulbArrowEndless* bulb = b.Get()) bulb->SetEnabled(true);
    if (SpecialHelperArrows* arrows = helperArrow.Get()) {
        arrows->SetEnabled(true);
        // This records positions in the world, so the part must already stand at its new place
        // when ResetSpecial is called.
        arrows->SetHelperArrow();
    }
}
