#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

template <class T>
class Fields;

/// Places children in a row or a column: sizes between their minimum and
/// preferred sizes when space is short, extra space shared by flexibility,
/// and the block aligned by childAlignment when nothing stretches.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Describe(Fields<HorizontalOrVerticalLayoutGroup>& f);

    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    void ApplyLayout(RectTransform& self) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

protected:
    Vector2 ComputePreferredSize(RectTransform& self) override;

private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    float StartOffset(float available, int axis, float requiredWithoutPadding) const;
    bool vertical_;
    std::vector<Vector3> sizes_;  ///< min, preferred, flexible of each child on one axis
};

}  // namespace engine
