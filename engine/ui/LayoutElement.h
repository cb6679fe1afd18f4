#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// Overrides the sizes a layout group reads for this object; -1 leaves one
/// unset. ignoreLayout takes the object out of its parent's group.
class LayoutElement final : public Behaviour {
public:
    static void Describe(Fields<LayoutElement>& f);

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine
