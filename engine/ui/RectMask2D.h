#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// Clips everything below it to its rectangle's box on the screen, for
/// drawing and for pointer hits alike.
class RectMask2D : public Behaviour {
public:
    static void Describe(Fields<RectMask2D>& f);
};

}  // namespace engine
