#pragma once

#include <cstdint>
#include <typeinfo>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/Ref.h"

namespace engine {

template <class T>
class Fields;
class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;
class LayoutController;
class ScrollRect;
class Shadow;
class LayoutElement;
class LayoutGroup;
class GameObject;

/// The rectangle of a UI object, beside its Transform. The rectangle hangs
/// from anchors in the parent's rectangle; its pivot lands at the anchored
/// position, and the layout writes that point into the Transform's local x
/// and y. Rotation and scale stay the Transform's own, so everything that
/// turns or scales a transform turns or scales the rectangle too.
class RectTransform final : public Component {
public:
    static void Describe(Fields<RectTransform>& f);

    RectTransform() { ++made_; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    /// The rectangle of the parent object, or null at a root.
    RectTransform* ParentRect() const;
    /// This rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    /// rect() when the parent's rectangle is known (a walk down the tree has it).
    Rect RectIn(const Rect& parentRect) const;
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);
    /// Sets the size on one axis (0 horizontal, 1 vertical) as the anchors stand.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin = min;
        anchorMax = max;
    }

    /// Writes the pivot's place in the parent into the transform.
    void ApplyPosition();
    /// ApplyPosition under a parent whose rectangle is known.
    void ApplyPositionIn(const Rect& parentRect);
    /// ApplyPositionIn then RectIn, with nothing run between them, for the walk
    /// down a canvas each frame. The point and the rectangle are worked out
    /// anew only when the parent's rectangle or this one's fields are not the
    /// bits they were at the last call: the same inputs give the same bits, so
    /// an unchanged rectangle costs a comparison and a look at its transform
    /// (which something else may have moved).
    Rect LayIn(const Rect& parentRect);
    /// The serial (rising over the run) of the last LayIn that worked this rectangle out anew; 0 before one.
    std::uint64_t LaidSerial() const { return laidSerial_; }
    /// The serial the next rectangle worked out anew gets.
    static std::uint64_t NextLaidSerial() { return laidCount_ + 1; }
    /// Every LayIn after this works its rectangle out anew once.
    static void ForgetLayouts() { ++layEpoch_; }
    /// Puts the pivot on a world point. Under a parent rectangle the layout
    /// would undo a plain transform move, so the anchored position follows.
    void SetWorldPosition(const Vector3& world);
    /// Brings the transforms from the root canvas down to this one up to date.
    void EnsureLayout();

    /// Corners in local space: bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]);
    /// The axis-aligned box of this rectangle's corners seen in `target`'s local space.
    Rect BoundsIn(RectTransform& target);

    /// The nearest canvas at or above this object.
    Canvas* GetCanvas() const;
    /// Local space to screen pixels, through the root canvas.
    Matrix4x4 LocalToScreenMatrix();
    /// The point of the rectangle's plane under a screen point; false when the
    /// plane is seen edge on.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rt, const Vector2& screenPoint, Vector2& local);
    static bool RectangleContainsScreenPoint(RectTransform& rt, const Vector2& screenPoint);
    /// Solves localToScreen (local z = 0) for a screen point.
    static bool ScreenToPlane(const Matrix4x4& localToScreen, const Vector2& screenPoint, Vector2& local);

    /// The UI components on the same object, found once per change of its component list.
    struct Siblings {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        RectMask2D* mask = nullptr;
        ScrollRect* scroll = nullptr;
        LayoutController* controllers[4] = {};
        int controllerCount = 0;
        Shadow* effects[4] = {};
        int effectCount = 0;
        LayoutElement* element = nullptr;
        LayoutGroup* layoutGroup = nullptr;
    };
    const Siblings& UiSiblings();
    /// UiSiblings for a caller that holds its world's count of component-list
    /// changes: while the count stands no component came or went anywhere, so
    /// what was found last stands too.
    const Siblings& UiSiblings(std::uint64_t componentChanges) {
        return componentChanges == siblingsAt_ ? siblings_ : FindSiblings(componentChanges);
    }
    /// The rectangle of an object, or null; quicker than a search by type. Made beside the
    /// Transform, a rectangle is almost always the second component: that case takes no call.
    static RectTransform* Of(const GameObject& object) {
        const auto& comps = object.Components();
        if (comps.size() > 1) {
            // Named first: typeid of a call's result would be a side effect in its operand.
            const Component& second = *comps[1];
            if (&typeid(second) == &typeid(RectTransform)) return static_cast<RectTransform*>(comps[1].get());
        }
        return Search(object);
    }

private:
    void Refresh();
    const Siblings& FindSiblings(std::uint64_t componentChanges);
    static RectTransform* Search(const GameObject& object);
    Vector2 PositionIn(const Rect& parentRect) const;

    // The parent's rectangle, found once per parent (lookups by type are slow). A parent
    // without one is remembered too, until some rectangle is made (it may be the parent's).
    mutable const void* parentTransform_ = nullptr;
    mutable ObjectId parentRect_{};
    mutable std::uint64_t noneSince_ = 0;
    static inline std::uint64_t made_ = 0;

    std::size_t cachedCount_ = static_cast<std::size_t>(-1);
    ObjectId cachedLast_{};
    // The components found, each with its id: a pointer is used only while its id still resolves.
    struct Slot {
        ObjectId id{};
        void* ptr = nullptr;
    };
    Slot canvas_, group_, graphic_, mask_, scroll_, element_, layoutGroup_;
    Slot controllers_[4];
    int controllerCount_ = 0;
    Slot effects_[4];
    int effectCount_ = 0;
    // Within one layout pass the components stay put, so the lookup is kept.
    std::uint64_t siblingsPass_ = 0;
    Siblings siblings_;
    // The ids of the components siblings_ holds, checked again in a later pass.
    ObjectId present_[7 + 4 + 4]{};  // the single slots, the controllers and the effects
    int presentCount_ = 0;
    bool siblingsFilled_ = false;
    // The world's count of component-list changes when siblings_ was last found whole.
    std::uint64_t siblingsAt_ = 0;

    // What the last LayIn worked out, and from what.
    static inline std::uint64_t layEpoch_ = 1;
    static inline std::uint64_t laidCount_ = 0;
    std::uint64_t laidEpoch_ = 0;
    std::uint64_t laidSerial_ = 0;
    Rect laidParent_;
    Vector2 laidFields_[5];  // anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot
    Vector2 placed_;
    Rect laidRect_;
};

}  // namespace engine
