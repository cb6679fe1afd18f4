#pragma once

#include "engine/scene/Behaviour.h"

/// A marker for rectangles kept inside the safe area horizontally; it holds no state.
class RectPosXToScreenSafeArea : public engine::Behaviour {};
