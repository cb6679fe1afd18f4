#pragma once

#include "engine/scene/Behaviour.h"

/// An authoring aid of the scenes; it does nothing in the game.
class VisualizeAnimationEndStateInEditor : public engine::Behaviour {};
