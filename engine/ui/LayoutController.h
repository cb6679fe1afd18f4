#pragma once

namespace engine {

class RectTransform;

/// A component that arranges its own rectangle or its children's before the
/// children are laid out (size fitters, layout groups, slider and toggle
/// visuals). Lower orders run first.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void ApplyLayout(RectTransform& self) = 0;
    virtual int LayoutOrder() const { return 10; }
};

}  // namespace engine
