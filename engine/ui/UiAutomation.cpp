#include "engine/ui/UiAutomation.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Button* UiAutomation::FindClickable(std::string_view name) {
    World& world = World::Current();
    UiSystem& ui = UiSystem::Of(world);
    Button* found = nullptr;
    world.ForEachObject(
        [&](GameObject& go) {
            if (found || go.Name() != name) return;
            auto* b = go.GetComponent<Button>();
            if (b && b->IsInteractable() && UiSystem::BlocksRaycasts(go) && ui.IsVisible(go)) found = b;
        },
        false);
    return found;
}

bool UiAutomation::IsClickable(std::string_view name) { return FindClickable(name) != nullptr; }

bool UiAutomation::Click(std::string_view name) {
    UiSystem::Of(World::Current()).Rebuild();
    Button* b = FindClickable(name);
    if (!b) return false;
    PointerEventData e;
    b->OnPointerDown(e);
    b->OnPointerUp(e);
    b->OnPointerClick(e);
    return true;
}

bool UiAutomation::Tap(const Vector2& point) {
    UiSystem& ui = UiSystem::Of(World::Current());
    ui.Rebuild();
    Graphic* hit = ui.Raycast(point);
    const bool landed = hit && UiSystem::FindHandler(hit->gameObject(), false) != nullptr;
    // A pointer of its own, so a tap never collides with a real touch.
    ui.SetPointer(UiSystem::AutomationId, point, true);
    ui.ProcessPointers();
    ui.SetPointer(UiSystem::AutomationId, point, false);
    ui.ProcessPointers();
    return landed;
}

}  // namespace engine
