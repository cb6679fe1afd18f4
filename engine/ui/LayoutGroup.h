#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

template <class T>
class Fields;
class RectTransform;

/// Base of the groups that place their active children. Children are
/// anchored to the group's top left and placed by the group every frame.
class LayoutGroup : public Behaviour, public LayoutController {
public:
    static void Describe(Fields<LayoutGroup>& f);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// The size the group needs for its children (padding included); asked
    /// many times in one layout pass, it is worked out once per pass.
    Vector2 PreferredSize(RectTransform& self);
    int LayoutOrder() const override { return 20; }

    /// Brackets one layout pass of the UI, within which preferred sizes hold still.
    static void BeginPass();
    static void EndPass();
    /// The running pass, 0 outside one.
    static std::uint64_t CurrentPass();

protected:
    LayoutGroup() = default;
    virtual Vector2 ComputePreferredSize(RectTransform& self) = 0;
    /// Active children taking part in the layout, in order.
    void CollectChildren(RectTransform& self);
    /// Places a child's rectangle at (x, y) from the top left, of the given size.
    static void Place(RectTransform& child, int axis, float pos, float size, bool setSize);

    std::vector<RectTransform*> children_;

private:
    std::uint64_t cachedPass_ = 0;
    Vector2 cachedPreferred_;
};

}  // namespace engine
