#pragma once

#include "engine/scene/Behaviour.h"

/// A marker the game manager may point at; it carries nothing and does nothing.
class TriangleStatisticWriter : public engine::Behaviour {};
