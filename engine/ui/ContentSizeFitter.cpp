/*
 * Resizes a rectangle on each constrained axis to the minimum or preferred size that LayoutUtility
 * reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/Fields.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& f) {
    f("horizontalFit", &ContentSizeFitter::horizontalFit);
    f("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::ApplyLayout(RectTransform& self) {
    if (!Enabled()) return;
    // Width comes first, so a height that depends on it is measured against the new width.
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(self, axis)
                                                    : LayoutUtility::GetPreferredSize(self, axis);
        // Writing only a size that differs leaves a settled rectangle untouched.
        if (self.rect().size()[axis] != size) self.SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace engine
