/*
 * Works out and caches a group's preferred size and gives derived groups the tools to lay out
 * their children. BeginPass and EndPass bracket a layout pass through a counter and a flag shared
 * by all groups. PreferredSize calls the derived ComputePreferredSize and keeps its answer while
 * that pass runs. CollectChildren fills children_, and Place then writes one axis of a child at a
 * time.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
    f("padding", &LayoutGroup::padding);
    f("childAlignment", &LayoutGroup::childAlignment);
}

namespace {
// BeginPass increments before use, so the first pass is 1 and 0 stays free to mean "no pass".
std::uint64_t pass = 0;
bool inPass = false;
}  // namespace

void LayoutGroup::BeginPass() {
    ++pass;
    inPass = true;
}

void LayoutGroup::EndPass() { inPass = false; }

std::uint64_t LayoutGroup::CurrentPass() { return inPass ? pass : 0; }

Vector2 LayoutGroup::PreferredSize(RectTransform& self) {
    // Changes made to the group after its first answer in a pass show only from the next pass on.
    if (inPass && cachedPass_ == pass) return cachedPreferred_;
    cachedPreferred_ = ComputePreferredSize(self);
    // Outside a pass the stamp is 0, which no running pass equals, so such a result is never
    // reused.
    cachedPass_ = inPass ? pass : 0;
    return cachedPreferred_;
}

void LayoutGroup::CollectChildren(RectTransform& self) {
    children_.clear();
    const Transform& t = self.transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (!child.ActiveSelf()) continue;
        auto* rt = RectTransform::Of(child);
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) children_.push_back(rt);
    }
}

// Only the given axis is written, so full placement takes one call per axis. With both anchors
// together sizeDelta is the size itself. A child 100 wide with pivot 0.5 at pos 10 gets x = 60;
// one 40 high gets y = -10 - 20 = -30.
void LayoutGroup::Place(RectTransform& child, int axis, float pos, float size, bool setSize) {
    // Anchored at the parent's top left: x grows right, y grows down.
    Vector2 a = child.anchorMin;
    a[axis] = axis == 0 ? 0.0f : 1.0f;
    child.anchorMin[axis] = a[axis];
    child.anchorMax[axis] = a[axis];
    if (setSize) child.sizeDelta[axis] = size;
    const float s = child.sizeDelta[axis];
    if (axis == 0) {
        child.anchoredPosition.x = pos + s * child.pivot.x;
    } else {
        child.anchoredPosition.y = -pos - s * (1 - child.pivot.y);
    }
}

}  // namespace engine
