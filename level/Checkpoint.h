#pragma once

#include "engine/scene/Behaviour.h"

/// Marks a checkpoint of a level; the level orders them by x.
class Checkpoint : public engine::Behaviour {};
