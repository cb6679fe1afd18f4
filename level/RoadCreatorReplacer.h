#pragma once

#include "engine/scene/Behaviour.h"

/// A marker on road pieces; it carries nothing and does nothing.
class RoadCreatorReplacer : public engine::Behaviour {};
