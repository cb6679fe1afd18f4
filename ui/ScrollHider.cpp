/*
 * Keeps the visible stretch of a horizontal list in two statics and fades items by it. Setup has
 * to run after a scroll and before the HideObject calls that rely on it; one stretch is shared, so
 * lists take turns.
 */
#include "ui/ScrollHider.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

float ScrollHider::contentLeft = 0;
float ScrollHider::contentRight = 0;

void ScrollHider::ResetStatics() {
    contentLeft = 0;
    contentRight = 0;
}

void ScrollHider::Setup(engine::ScrollRect& scroll) {
    engine::RectTransform* view = scroll.ViewRect();
    engine::RectTransform* content = scroll.content.Get();
    const float viewWidth = view ? view->rect().width : 0;
    const float contentWidth = content ? content->rect().width : 0;
    // Content 1000 wide in a view of 400 at position 0.5 gives a stretch from 300 to 700.
    contentLeft = scroll.HorizontalNormalizedPosition() * (contentWidth - viewWidth);
    contentRight = contentLeft + viewWidth;
}

bool ScrollHider::HideObject(engine::CanvasGroup& group, float position, float length) {
    // The sign is dropped, so positions counted leftwards work too.
    const float p = std::fabs(position);
    const bool visible =
        (contentLeft < p + length && p + length < contentRight) || (contentLeft < p && p < contentRight);
    const float alpha = visible ? 1.0f : 0.0f;
    if (group.alpha != alpha) group.alpha = alpha;
    return visible;
}
