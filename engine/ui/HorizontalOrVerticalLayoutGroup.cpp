/*
 * Lays children out along a line, handling width and height as two passes of the same code.
 * ApplyLayout collects the children, measures each through ChildSizes, then either fits each child
 * by itself (across the line) or shares the space among them (along it). ComputePreferredSize
 * measures through ChildSizes too, so the reported size follows the same control flags. children_
 * and sizes_ match by index, and sizes_ holds one axis at a time.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Describe(Fields<HorizontalOrVerticalLayoutGroup>& f) {
    f.Base<LayoutGroup>();
    f("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    f("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool force = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // An uncontrolled child counts its current size as both minimum and preferred, so its slot
    // does not shrink when space is short.
    if (!control) {
        min = preferred = child.sizeDelta[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force-expand gives a rigid child a weight of 1 but keeps a larger one: 0 becomes 1, 3 stays
    // 3.
    if (force) flexible = std::max(flexible, 1.0f);
}

// required must exclude the padding, which is counted here. With 200 available, 10 of padding on
// each side and 100 required, the surplus is 80, and a factor of 0.5 starts the block at 10 + 40 =
// 50.
float HorizontalOrVerticalLayoutGroup::StartOffset(float available, int axis, float required) const {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float surplus = available - (required + pad);
    const float align = axis == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * align;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout(RectTransform& self) {
    if (!Enabled()) return;
    CollectChildren(self);
    const Rect r = self.rect();
    for (int axis = 0; axis < 2; ++axis) {
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        const float align = axis == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
        const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        const float size = r.size()[axis];
        float min, pref, flex;
        sizes_.clear();
        for (RectTransform* c : children_) {
            ChildSizes(*c, axis, min, pref, flex);
            sizes_.push_back({min, pref, flex});
        }
        if (axis != (vertical_ ? 1 : 0)) {
            const float inner = size - pad;
            for (std::size_t i = 0; i < children_.size(); ++i) {
                RectTransform* c = children_[i];
                min = sizes_[i].x, pref = sizes_[i].y, flex = sizes_[i].z;
                // Across the line a flexible child fills the inner size and a rigid one stops at
                // its preferred size. With an inner size of 80 and a preferred size of 50 they get
                // 80 and 50; a minimum above 80 wins and overflows.
                const float required = Mathf::Clamp(inner, min, flex > 0 ? size : pref);
                const float start = StartOffset(size, axis, required);
                if (control) {
                    Place(*c, axis, start, required, true);
                } else {
                    Place(*c, axis, start + (required - c->sizeDelta[axis]) * align, 0, false);
                }
            }
            continue;
        }
        float totalMin = pad, totalPref = pad, totalFlex = 0;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            min = sizes_[i].x, pref = sizes_[i].y, flex = sizes_[i].z;
            totalMin += min + (i > 0 ? spacing : 0);
            totalPref += pref + (i > 0 ? spacing : 0);
            totalFlex += flex;
        }
        float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
        float lerp = 0, flexUnit = 0;
        // The totals already contain the padding, so they compare directly with the full size. A
        // surplus of 90 over weights 1 and 2 gives a unit of 30, adding 30 and 60.
        const float surplus = size - totalPref;
        if (surplus > 0) {
            if (totalFlex == 0)
                pos = StartOffset(size, axis, totalPref - pad);
            else
                flexUnit = surplus / totalFlex;
        }
        // The test avoids dividing by zero. Totals of 100 and 200 in a size of 150 give 0.5, so a
        // child between 20 and 60 gets 40.
        if (totalMin != totalPref) lerp = Mathf::Clamp01((size - totalMin) / (totalPref - totalMin));
        for (std::size_t i = 0; i < children_.size(); ++i) {
            RectTransform* c = children_[i];
            min = sizes_[i].x, pref = sizes_[i].y, flex = sizes_[i].z;
            const float childSize = Mathf::Lerp(min, pref, lerp) + flex * flexUnit;
            if (control) {
                Place(*c, axis, pos, childSize, true);
            } else {
                Place(*c, axis, pos + (childSize - c->sizeDelta[axis]) * align, 0, false);
            }
            // Advances by the slot, not by the child's own size, so an uncontrolled child does not
            // shift those after it.
            pos += childSize + spacing;
        }
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::ComputePreferredSize(RectTransform& self) {
    CollectChildren(self);
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        const bool along = axis == (vertical_ ? 1 : 0);
        float total = 0, min, pref, flex;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            ChildSizes(*children_[i], axis, min, pref, flex);
            total = along ? total + pref + (i > 0 ? spacing : 0) : std::max(total, pref);
        }
        out[axis] = total + pad;
    }
    return out;
}

}  // namespace engine
