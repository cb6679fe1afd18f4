/*
 * Turns anchors, pivot and offsets into rectangles and transform positions, and finds the UI
 * components beside them. Sizes are read up the parent chain by rect(), or handed down it by a
 * caller of LayIn, which recomputes only on changed input. EnsureLayout writes positions from the
 * root down, and the world and screen queries run it before they read a matrix. Component lookups
 * are cached by object id in two steps: Refresh scans the list into slots, and FindSiblings keeps
 * those that still resolve.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"

namespace engine {
namespace {

// Bits copies exactly eight bytes, and LayIn compares a Rect as two such halves, so the sizes must
// hold with no padding.
static_assert(sizeof(Vector2) == 8 && sizeof(Rect) == 16);

// Bitwise comparison differs from == for floats: 0 and -0 count as a change, while a NaN with the
// same bits does not force new work on every call.
std::uint64_t Bits(const Vector2& v) {
    std::uint64_t x;
    std::memcpy(&x, &v, sizeof x);
    return x;
}

}  // namespace

void RectTransform::Describe(Fields<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin);
    f("anchorMax", &RectTransform::anchorMax);
    f("anchoredPosition", &RectTransform::anchoredPosition);
    f("sizeDelta", &RectTransform::sizeDelta);
    f("pivot", &RectTransform::pivot);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform().Parent();
    if (!parent) return nullptr;
    if (parent == parentTransform_) {
        if (parentRect_.IsNone()) {
            // made_ counts every RectTransform constructed, so "no rectangle here" holds only
            // until another one is made anywhere; then the parent is searched again.
            if (noneSince_ == made_) return nullptr;
        } else if (auto* cached = static_cast<RectTransform*>(detail::ResolveObject(parentRect_))) {
            return cached;
        }
    }
    auto* found = Of(parent->gameObject());
    parentTransform_ = parent;
    parentRect_ = found ? found->Id() : ObjectId{};
    noneSince_ = made_;
    return found;
}

// Walks up to the root on every call with no cache of its own; code that already has the parent's
// rectangle should use RectIn. At a root the anchors play no part and sizeDelta is the size.
Rect RectTransform::rect() const {
    if (RectTransform* parent = ParentRect()) return RectIn(parent->rect());
    return {-Vector2::Scale(sizeDelta, pivot), sizeDelta};
}

Rect RectTransform::RectIn(const Rect& pr) const {
    // The anchors take their share of the parent and sizeDelta is added to it. With a parent 800
    // wide, anchors 0 and 1 and sizeDelta -20, the width is 780; pivot 0.5 puts the left edge at
    // -390.
    const Vector2 size = sizeDelta + Vector2::Scale(anchorMax - anchorMin, pr.size());
    return {-Vector2::Scale(size, pivot), size};
}

// Moves the lower left corner and keeps the upper right one. The size shrinks by d and the pivot
// moves by d * (1 - pivot), which cancel out in offsetMax. With pivot 0.5 and d = 10, the size
// loses 10 and the position gains 5.
void RectTransform::SetOffsetMin(const Vector2& value) {
    const Vector2 d = value - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vector2::Scale(d, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 d = value - offsetMax();
    sizeDelta += d;
    // The pivot takes its share of the growth, which leaves offsetMin where it was.
    anchoredPosition += Vector2::Scale(d, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parentSize = 0;
    if (RectTransform* parent = ParentRect()) parentSize = parent->rect().size()[axis];
    // Takes off what the anchors already give: for size 200 in a parent 800 wide with anchors 0.25
    // apart, sizeDelta becomes 0. The anchored position stays, so the rectangle grows or shrinks
    // about its pivot.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::ApplyPosition() {
    RectTransform* parent = ParentRect();
    if (!parent) {
        // A root rectangle has no parent to be placed in, so its canvas places it; a root without
        // a canvas keeps its transform as it is.
        if (Canvas* c = GetComponent<Canvas>()) c->ApplyScreen(*this);
        return;
    }
    ApplyPositionIn(parent->rect());
}

// The result is in the parent's local space, whose origin is the parent's pivot. A parent 800 wide
// with a centred pivot has its minimum at -400; anchors 0 and 1 give -400 and 400, pivot 0.5 picks
// 0, and an anchored x of 10 ends at 10.
Vector2 RectTransform::PositionIn(const Rect& pr) const {
    const Vector2 lo = pr.min() + Vector2::Scale(pr.size(), anchorMin);
    const Vector2 hi = pr.min() + Vector2::Scale(pr.size(), anchorMax);
    return lo + Vector2::Scale(hi - lo, pivot) + anchoredPosition;
}

void RectTransform::ApplyPositionIn(const Rect& pr) {
    const Vector2 p = PositionIn(pr);
    Transform& t = transform();
    const Vector3 cur = t.LocalPosition();
    // The transform is written only on a real change, and its z is kept because the layout governs
    // x and y alone.
    if (cur.x != p.x || cur.y != p.y) t.SetLocalPosition({p.x, p.y, cur.z});
}

Rect RectTransform::LayIn(const Rect& pr) {
    // The fields are public and written from anywhere: they are compared, not told of.
    // One test for all of them: the bits that differ, or'd together.
    const std::uint64_t differ = (Bits(pr.position()) ^ Bits(laidParent_.position())) |
                                 (Bits(pr.size()) ^ Bits(laidParent_.size())) |
                                 (Bits(anchorMin) ^ Bits(laidFields_[0])) | (Bits(anchorMax) ^ Bits(laidFields_[1])) |
                                 (Bits(anchoredPosition) ^ Bits(laidFields_[2])) |
                                 (Bits(sizeDelta) ^ Bits(laidFields_[3])) | (Bits(pivot) ^ Bits(laidFields_[4]));
    // laidEpoch_ starts at 0 and layEpoch_ at 1, so the first call computes whatever the fields
    // hold. ForgetLayouts raises the epoch to force the same again.
    if (differ != 0 || laidEpoch_ != layEpoch_) {
        laidEpoch_ = layEpoch_;
        laidParent_ = pr;
        laidFields_[0] = anchorMin;
        laidFields_[1] = anchorMax;
        laidFields_[2] = anchoredPosition;
        laidFields_[3] = sizeDelta;
        laidFields_[4] = pivot;
        placed_ = PositionIn(pr);
        laidRect_ = RectIn(pr);
        // Counted up before use, so serials start at 1 and 0 means never laid out.
        laidSerial_ = ++laidCount_;
    }
    Transform& t = transform();
    const Vector3 cur = t.LocalPosition();
    // Checked even when nothing was recomputed, so a transform moved from elsewhere is put back to
    // its laid-out place.
    if (cur.x != placed_.x || cur.y != placed_.y) t.SetLocalPosition({placed_.x, placed_.y, cur.z});
    return laidRect_;
}

void RectTransform::SetWorldPosition(const Vector3& world) {
    Transform& t = transform();
    if (ParentRect()) {
        // The local position must first match the current anchored position; otherwise the
        // difference added below would include an old, unapplied layout change.
        EnsureLayout();
        const Vector3 local = t.Parent()->InverseTransformPoint(world);
        const Vector3 current = t.LocalPosition();
        anchoredPosition += Vector2{local.x - current.x, local.y - current.y};
    }
    // Sets z as well, which the anchored position cannot carry.
    t.SetPosition(world);
}

void RectTransform::EnsureLayout() {
    // Ancestors go first, so a canvas at the root has placed itself before any rectangle below
    // reads its parent's size.
    if (RectTransform* parent = ParentRect()) parent->EnsureLayout();
    ApplyPosition();
}

void RectTransform::GetLocalCorners(Vector3 (&c)[4]) const {
    const Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0};
    c[1] = {r.xMin(), r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&c)[4]) {
    EnsureLayout();
    GetLocalCorners(c);
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
}

Rect RectTransform::BoundsIn(RectTransform& target) {
    Vector3 c[4];
    GetWorldCorners(c);
    target.EnsureLayout();
    const Matrix4x4 inv = target.transform().WorldToLocalMatrix();
    // Starting from infinities lets the first corner set both bounds. All four corners are needed
    // because a rotated rectangle's extremes can lie at any of them.
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vector3& w : c) {
        const Vector2 p = inv.MultiplyPoint3x4(w);
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Canvas* RectTransform::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

Matrix4x4 RectTransform::LocalToScreenMatrix() {
    EnsureLayout();
    Canvas* canvas = GetCanvas();
    Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    const Matrix4x4& local = transform().LocalToWorldMatrix();
    // Without a canvas there is no screen mapping, and the result is plain local to world.
    return root ? root->WorldToScreenMatrix() * local : local;
}

bool RectTransform::ScreenToPlane(const Matrix4x4& m, const Vector2& s, Vector2& local) {
    // The plane z = 0 maps to the screen by a 3x3 homography (x, y, w rows).
    const float h[3][3] = {{m.m00, m.m01, m.m03}, {m.m10, m.m11, m.m13}, {m.m30, m.m31, m.m33}};
    // The determinant nears zero when the plane is seen edge on, or scaled flat, and then no
    // single point lies under the screen point.
    const float det = h[0][0] * (h[1][1] * h[2][2] - h[1][2] * h[2][1]) -
                      h[0][1] * (h[1][0] * h[2][2] - h[1][2] * h[2][0]) +
                      h[0][2] * (h[1][0] * h[2][1] - h[1][1] * h[2][0]);
    if (std::fabs(det) < 1e-12f) return false;
    const float inv[3][3] = {
        {(h[1][1] * h[2][2] - h[1][2] * h[2][1]) / det, (h[0][2] * h[2][1] - h[0][1] * h[2][2]) / det,
         (h[0][1] * h[1][2] - h[0][2] * h[1][1]) / det},
        {(h[1][2] * h[2][0] - h[1][0] * h[2][2]) / det, (h[0][0] * h[2][2] - h[0][2] * h[2][0]) / det,
         (h[0][2] * h[1][0] - h[0][0] * h[1][2]) / det},
        {(h[1][0] * h[2][1] - h[1][1] * h[2][0]) / det, (h[0][1] * h[2][0] - h[0][0] * h[2][1]) / det,
         (h[0][0] * h[1][1] - h[0][1] * h[1][0]) / det},
    };
    const float x = inv[0][0] * s.x + inv[0][1] * s.y + inv[0][2];
    const float y = inv[1][0] * s.x + inv[1][1] * s.y + inv[1][2];
    const float w = inv[2][0] * s.x + inv[2][1] * s.y + inv[2][2];
    // The inverse is projective too, so its result needs dividing by w; a w near zero means the
    // point lies at infinity on the plane.
    if (std::fabs(w) < 1e-12f) return false;
    local = {x / w, y / w};
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(RectTransform& rt, const Vector2& screenPoint, Vector2& local) {
    return ScreenToPlane(rt.LocalToScreenMatrix(), screenPoint, local);
}

bool RectTransform::RectangleContainsScreenPoint(RectTransform& rt, const Vector2& screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, local)) return false;
    const Rect r = rt.rect();
    // All edges count as inside, so a point on the border shared by two touching rectangles hits
    // both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::Refresh() {
    // The slots are about to change, so FindSiblings must not take its shortcut and return the old
    // siblings_.
    siblingsFilled_ = false;
    const auto& comps = gameObject().Components();
    // The count and the last component's id are the signature by which FindSiblings notices a
    // changed list.
    cachedCount_ = comps.size();
    cachedLast_ = comps.empty() ? ObjectId{} : comps.back()->Id();
    canvas_ = group_ = graphic_ = mask_ = scroll_ = element_ = layoutGroup_ = Slot{};
    controllerCount_ = 0;
    effectCount_ = 0;
    LayoutController* found[4] = {};
    Slot slots[4];
    for (const auto& c : comps) {
        Component* comp = c.get();
        const ObjectId id = comp->Id();
        if (auto* x = dynamic_cast<Canvas*>(comp)) canvas_ = {id, x};
        if (auto* x = dynamic_cast<CanvasGroup*>(comp)) group_ = {id, x};
        // The first graphic is kept, while for the other single slots the last match wins.
        if (auto* x = dynamic_cast<Graphic*>(comp); x && !graphic_.ptr) graphic_ = {id, x};
        if (auto* x = dynamic_cast<RectMask2D*>(comp)) mask_ = {id, x};
        if (auto* x = dynamic_cast<ScrollRect*>(comp)) scroll_ = {id, x};
        if (auto* x = dynamic_cast<LayoutElement*>(comp)) element_ = {id, x};
        // A layout group is also a LayoutController and so fills two slots. Each void pointer is
        // stored from the exact type it is later cast back to, since the two bases can have
        // different addresses.
        if (auto* x = dynamic_cast<LayoutGroup*>(comp)) layoutGroup_ = {id, x};
        if (auto* x = dynamic_cast<Shadow*>(comp); x && effectCount_ < 4) effects_[effectCount_++] = {id, x};
        // At most four controllers are kept, the first four in component order; any further ones
        // are passed over.
        if (auto* lc = dynamic_cast<LayoutController*>(comp); lc && controllerCount_ < 4) {
            // Insertion by order, stable for equal orders.
            int k = controllerCount_++;
            // The strict comparison keeps equal orders in component order: 20, 10, 20 becomes 10,
            // 20, 20 with the first 20 still ahead.
            while (k > 0 && found[k - 1]->LayoutOrder() > lc->LayoutOrder()) {
                found[k] = found[k - 1];
                slots[k] = slots[k - 1];
                --k;
            }
            found[k] = lc;
            slots[k] = {id, lc};
        }
    }
    for (int i = 0; i < controllerCount_; ++i) controllers_[i] = slots[i];
}

const RectTransform::Siblings& RectTransform::UiSiblings() { return UiSiblings(World::Of(*this).ComponentChanges()); }

const RectTransform::Siblings& RectTransform::FindSiblings(std::uint64_t componentChanges) {
    const std::uint64_t pass = LayoutGroup::CurrentPass();
    // Within one pass the first answer stands without further checks. Outside a pass the number is
    // 0, which never matches here.
    if (pass != 0 && pass == siblingsPass_) return siblings_;
    const auto& comps = gameObject().Components();
    if (comps.size() != cachedCount_ || (comps.empty() ? ObjectId{} : comps.back()->Id()) != cachedLast_) Refresh();
    siblingsPass_ = pass;
    // A gone id never resolves again: while every component found last time is still there, what
    // was found stands (those found gone stay gone). This runs for every rectangle every frame.
    if (siblingsFilled_) {
        int k = 0;
        while (k < presentCount_ && detail::ResolveObject(present_[k])) ++k;
        if (k == presentCount_) {
            // Records the world's change count, so the inline UiSiblings can answer at once until
            // a component list changes.
            siblingsAt_ = componentChanges;
            return siblings_;
        }
    }
    presentCount_ = 0;
    // Yields a slot's pointer only while its id resolves, and notes the id in present_ for the
    // quick check above. The 15 places fit the seven single slots, four controllers and four
    // effects.
    auto live = [this](const Slot& slot) -> void* {
        if (!slot.ptr || !detail::ResolveObject(slot.id)) return nullptr;
        present_[presentCount_++] = slot.id;
        return slot.ptr;
    };
    // Filled in place, not built aside and copied.
    Siblings& s = siblings_;
    s.canvas = static_cast<Canvas*>(live(canvas_));
    s.group = static_cast<CanvasGroup*>(live(group_));
    s.graphic = static_cast<Graphic*>(live(graphic_));
    s.mask = static_cast<RectMask2D*>(live(mask_));
    s.scroll = static_cast<ScrollRect*>(live(scroll_));
    s.element = static_cast<LayoutElement*>(live(element_));
    s.layoutGroup = static_cast<LayoutGroup*>(live(layoutGroup_));
    s.controllerCount = 0;
    for (int i = 0; i < controllerCount_; ++i) {
        // Gone controllers are skipped and the rest close up, so the array has no gaps and keeps
        // its order.
        if (void* p = live(controllers_[i])) s.controllers[s.controllerCount++] = static_cast<LayoutController*>(p);
    }
    s.effectCount = 0;
    for (int i = 0; i < effectCount_; ++i) {
        if (void* p = live(effects_[i])) s.effects[s.effectCount++] = static_cast<Shadow*>(p);
    }
    siblingsFilled_ = true;
    siblingsAt_ = componentChanges;
    return s;
}

// Comparing exact types is enough because RectTransform is final, and it avoids a dynamic_cast per
// component. Returns null when the object has no rectangle.
RectTransform* RectTransform::Search(const GameObject& object) {
    // The same type_info object first: a comparison of names (a string compare for each other
    // component met before it) only for an object where none is found that way.
    const auto& comps = object.Components();
    for (const auto& c : comps) {
        const Component& component = *c;
        if (&typeid(component) == &typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    }
    for (const auto& c : comps) {
        const Component& component = *c;
        if (typeid(component) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

}  // namespace engine
