/*
 * Turns the left and right margins of the screen's safe area into insets of its own rectangle,
 * measured in the parent's units. Vertical insets stay untouched.
 */
#include "ui/SafeAreaHandler.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "ui/UIExtensions.h"

void SafeAreaHandler::Describe(engine::Fields<SafeAreaHandler>& f) {
    f("parentRectTransform", &SafeAreaHandler::parentRectTransform);
    f.Method("ApplySafeArea", &SafeAreaHandler::ApplySafeArea);
}

void SafeAreaHandler::ApplySafeArea() {
    engine::RectTransform* self = engine::RectTransform::Of(gameObject());
    engine::RectTransform* parent = parentRectTransform.Get();
    const float screenWidth = static_cast<float>(engine::UiScreen::Width());
    if (!self || !parent || screenWidth <= 0) return;
    const engine::Rect safe = engine::UiScreen::SafeArea();
    // Parent units per screen pixel: a parent 1000 wide on a 2000-pixel screen gives 0.5, so a
    // safe area from 100 to 1900 insets both sides by 50.
    const float k = parent->rect().width / screenWidth;
    UIExtensions::SetLeft(*self, safe.xMin() * k);
    UIExtensions::SetRight(*self, k * (screenWidth - safe.xMax()));
    lastSafeArea = safe;
}
