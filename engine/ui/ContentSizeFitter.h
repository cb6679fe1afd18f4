#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutController.h"

namespace engine {

template <class T>
class Fields;

enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

/// Sizes its own rectangle to what its content asks for (a layout group's
/// children, a text), before the children are placed.
class ContentSizeFitter final : public Behaviour, public LayoutController {
public:
    static void Describe(Fields<ContentSizeFitter>& f);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ApplyLayout(RectTransform& self) override;
    int LayoutOrder() const override { return 0; }
};

}  // namespace engine
