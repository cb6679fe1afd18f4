/*
 * Answers what minimum, preferred and flexible size an object has on an axis (0 width, 1 height).
 * Each query reads the object's cached UI siblings, and disabled ones count as absent.
 * LayoutElement values come first and a negative one means unset; behind them stand the layout
 * group and, for the preferred size, the graphic. Asking a layout group may lead back here for its
 * children, so sizes are gathered from the bottom up.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

LayoutElement* Element(const RectTransform::Siblings& s) {
    return s.element && s.element->Enabled() ? s.element : nullptr;
}

// A layout group outranks a graphic on the same object, so a panel with a background image is
// sized by its children.
float Intrinsic(RectTransform& rt, const RectTransform::Siblings& s, int axis) {
    if (s.layoutGroup && s.layoutGroup->Enabled()) return s.layoutGroup->PreferredSize(rt)[axis];
    if (s.graphic && s.graphic->Enabled()) return s.graphic->PreferredSize(rt)[axis];
    return 0;
}

}  // namespace

bool LayoutUtility::IgnoresLayout(RectTransform& rt) {
    LayoutElement* e = Element(rt.UiSiblings());
    return e && e->ignoreLayout;
}

float LayoutUtility::GetMinSize(RectTransform& rt, int axis) {
    const RectTransform::Siblings& s = rt.UiSiblings();
    if (LayoutElement* e = Element(s)) {
        const float v = axis == 0 ? e->minWidth : e->minHeight;
        // Zero is a set value: it ends the search here and keeps the group from being asked.
        if (v >= 0) return v;
    }
    // A group's children set its minimum; it is taken as their preferred sizes here.
    if (s.layoutGroup && s.layoutGroup->Enabled()) return s.layoutGroup->PreferredSize(rt)[axis];
    return 0;
}

float LayoutUtility::GetPreferredSize(RectTransform& rt, int axis) {
    const RectTransform::Siblings& s = rt.UiSiblings();
    float v = Intrinsic(rt, s, axis);
    if (LayoutElement* e = Element(s)) {
        const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (p >= 0) v = p;
    }
    // The minimum wins over a smaller preferred value: preferredWidth 50 with minWidth 80 gives
    // 80.
    return std::max(v, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(RectTransform& rt, int axis) {
    if (LayoutElement* e = Element(rt.UiSiblings())) {
        const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    // Flexible size comes from the element alone; without one the object takes no share of spare
    // room.
    return 0;
}

}  // namespace engine
