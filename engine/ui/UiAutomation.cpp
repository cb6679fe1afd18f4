/*
 * Finds UI controls by object name or screen point and operates them through their own handlers.
 * Click, Tap and Scroll rebuild the UI first so that they act on current geometry, while Type and
 * IsClickable use the state as it stands.
 */
#include "engine/ui/UiAutomation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The axis-aligned box around the four corners; for a rotated rectangle it is larger than the
// rectangle itself.
Rect WorldBox(RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vector3& v : c) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// A scroll view clips what it holds: a control scrolled out of its view cannot be pressed.
bool InsideScrollViews(GameObject& go) {
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return true;
    const Rect box = WorldBox(*rt);
    // The walk starts at the parent, so a scroll view on the object itself does not count. Each
    // enclosing view is tested against the whole box.
    for (Transform* t = go.transform().Parent(); t; t = t->Parent()) {
        auto* scroll = t->gameObject().GetComponent<ScrollRect>();
        RectTransform* view = scroll && scroll->Enabled() ? scroll->ViewRect() : nullptr;
        if (!view) continue;
        const Rect v = WorldBox(*view);
        // Merely touching is outside: a box over x 0..100 and a view over 100..300 give 100 <=
        // 100. Any overlap with area passes, so a half-scrolled control still counts.
        if (std::min(box.xMax(), v.xMax()) <= std::max(box.xMin(), v.xMin()) ||
            std::min(box.yMax(), v.yMax()) <= std::max(box.yMin(), v.yMin()))
            return false;
    }
    return true;
}

}  // namespace

Button* UiAutomation::FindClickable(std::string_view name) {
    World& world = World::Current();
    UiSystem& ui = UiSystem::Of(world);
    Button* found = nullptr;
    world.ForEachObject(
        [&](GameObject& go) {
            // The callback cannot end the walk, so later objects are skipped once a button is
            // found. A namesake that fails the tests below does not stop the search.
            if (found || go.Name() != name) return;
            auto* b = go.GetComponent<Button>();
            if (b && b->IsInteractable() && UiSystem::BlocksRaycasts(go) && ui.IsVisible(go) && InsideScrollViews(go))
                found = b;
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
    // Decided before the pointer is processed, since handling the press may change what lies under
    // the point.
    const bool landed = hit && UiSystem::FindHandler(hit->gameObject(), false) != nullptr;
    // A pointer of its own, so a tap never collides with a real touch.
    ui.SetPointer(UiSystem::AutomationId, point, true);
    // Processed once while down and once after release, so that the press and the release are seen
    // as separate states.
    ui.ProcessPointers();
    ui.SetPointer(UiSystem::AutomationId, point, false);
    ui.ProcessPointers();
    return landed;
}

namespace {

template <class T>
T* FindActive(std::string_view name) {
    T* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            if (found || go.Name() != name || !go.ActiveInHierarchy()) return;
            if (auto* c = go.GetComponent<T>(); c && c->Enabled()) found = c;
        },
        false);
    return found;
}

}  // namespace

bool UiAutomation::Scroll(std::string_view objectName, float normalizedPosition) {
    // NaN would pass through the clamp unchanged. Infinities are refused too, not clamped to an
    // end.
    if (!std::isfinite(normalizedPosition)) return false;
    UiSystem::Of(World::Current()).Rebuild();
    ScrollRect* scroll = FindActive<ScrollRect>(objectName);
    if (!scroll) return false;
    // Movement is stopped before the position is set, so that it does not carry the content on
    // from there.
    scroll->StopMovement();
    // Axis 0 is horizontal and 1 vertical; a position of 1.25 becomes 1.
    scroll->SetNormalizedPosition(std::clamp(normalizedPosition, 0.0f, 1.0f), scroll->horizontal ? 0 : 1);
    return true;
}

bool UiAutomation::Type(std::string_view objectName, std::string_view text) {
    InputField* field = FindActive<InputField>(objectName);
    if (!field || !field->IsInteractable() || field->readOnly) return false;
    // The text is set between activation and deactivation, so the field goes through a whole edit.
    field->ActivateInputField();
    field->SetText(text);
    field->DeactivateInputField();
    return true;
}

}  // namespace engine
