#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// Marks a canvas as one the pointer reaches. Every enabled canvas is hit
/// tested here; the component is kept so that scenes read as authored.
class GraphicRaycaster final : public Behaviour {
public:
    static void Describe(Fields<GraphicRaycaster>& f);
    bool ignoreReversedGraphics = true;
};

}  // namespace engine
