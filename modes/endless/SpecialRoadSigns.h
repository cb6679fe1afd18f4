#pragma once

#include "engine/scene/Behaviour.h"

/// Marks the road signs of a special part.
class SpecialRoadSigns : public engine::Behaviour {};
