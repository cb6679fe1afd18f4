#pragma once

#include "engine/ui/RectMask2D.h"

namespace engine {

template <class T>
class Fields;

/// A clip by the object's rectangle, as RectMask2D; the mask's own graphic
/// is drawn only when showMaskGraphic is set. Masks are rectangular here.
class Mask final : public RectMask2D {
public:
    static void Describe(Fields<Mask>& f);
    bool showMaskGraphic = true;
};

}  // namespace engine
